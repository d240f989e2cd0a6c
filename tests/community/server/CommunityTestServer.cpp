#include "CommunityTestServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace {

// Requests to 127.0.0.1 must never go through a proxy of the machine's.
void bypassProxies()
{
    // Programs differ in which spelling they read, so both are set.
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        const char* old = std::getenv(name);
        std::string value = "127.0.0.1,localhost";
        if (old && *old)
            value += std::string(",") + old;
        setenv(name, value.c_str(), 1);
    }
}

// The search goes on behind the inserted text, so a replacement is not replaced again. The text to
// find must not be empty, as it would match everywhere and the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Path patterns also match below "/moved", where redirects lead.
std::string pattern(const char* path)
{
    // The server reads route paths as regular expressions, so "(?:/moved)?/rate" matches both
    // "/rate" and "/moved/rate".
    return std::string("(?:/moved)?") + path;
}

void answer(httplib::Response& res, const std::string& body)
{
    res.set_content(body, "text/plain; charset=ISO-8859-1");
}

} // namespace

CommunityTestServer::CommunityTestServer() : server(std::make_unique<httplib::Server>())
{
    bypassProxies();
    // The routes must be in place before the thread starts to serve, because they are registered
    // without a lock.
    route();
    // The system picks a free port, which lets several servers run side by side.
    boundPort = server->bind_to_any_port("127.0.0.1");
    if (boundPort <= 0)
        throw std::runtime_error("CommunityTestServer: cannot bind 127.0.0.1");
    serving = std::thread([this] { server->listen_after_bind(); });
    // Waits until the server runs, so a test can send at once and the destructor's stop() finds a
    // running server.
    while (!server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

CommunityTestServer::~CommunityTestServer()
{
    {
        // The flag is set under the mutex, so a handler cannot miss the wake-up between testing
        // the flag and going to sleep.
        std::lock_guard<std::mutex> lock(mutex);
        stopped = true;
    }
    stopping.notify_all();
    // The waiting handlers have been woken by now. One still asleep would hold up the join for the
    // rest of its delay, which may be seconds.
    server->stop();
    serving.join();
}

std::string CommunityTestServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(boundPort);
}

std::vector<std::string> CommunityTestServer::requestLines() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return lines;
}

std::string CommunityTestServer::lastRequestLine() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return lines.empty() ? std::string() : lines.back();
}

void CommunityTestServer::clearRequests()
{
    std::lock_guard<std::mutex> lock(mutex);
    lines.clear();
}

void CommunityTestServer::setBehaviour(const std::string& path, const Behaviour& behaviour)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Replaces an earlier behaviour of this path. The path is compared exactly and without the
    // query, so "/version" does not cover "/moved/version".
    behaviours[path] = behaviour;
}

void CommunityTestServer::setAnswer(const std::string& path, const std::string& body)
{
    std::lock_guard<std::mutex> lock(mutex);
    answers[path] = body;
}

void CommunityTestServer::clearBehaviours()
{
    std::lock_guard<std::mutex> lock(mutex);
    // Users, presets, recorded requests and the version body are kept.
    behaviours.clear();
    answers.clear();
}

void CommunityTestServer::addUser(const std::string& user, const std::string& passcode)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Creates the user if needed, with no email address; a known user keeps the one on record.
    users[user].passcode = passcode;
}

std::string CommunityTestServer::issuedPasscode(const std::string& user) const
{
    std::lock_guard<std::mutex> lock(mutex);
    auto found = users.find(user);
    // The result is empty for an unknown user and also for one who has registered but has no
    // passcode yet.
    return found == users.end() ? std::string() : found->second.passcode;
}

void CommunityTestServer::addPreset(const Preset& preset)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Titles are not checked for duplicates here, and lookups stop at the first match.
    kept.push_back(preset);
}

std::vector<CommunityTestServer::Preset> CommunityTestServer::presets() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return kept;
}

std::string CommunityTestServer::listText() const
{
    // Takes the mutex itself, so it must not be called with the mutex held: a std::mutex cannot be
    // locked twice by one thread.
    std::lock_guard<std::mutex> lock(mutex);
    std::string text;
    for (const Preset& p : kept)
        text += p.title + "," + p.user + "," + p.sample + "," + std::to_string(p.ratingSum) + "," +
                std::to_string(p.votes) + ",%";
    return text;
}

void CommunityTestServer::setVersionBody(const std::string& body)
{
    std::lock_guard<std::mutex> lock(mutex);
    versionBody = body;
}

bool CommunityTestServer::waitUnlessStopping(int ms)
{
    std::unique_lock<std::mutex> lock(mutex);
    // The mutex is free during the wait, so other requests go on. The result is true after the
    // full delay and false as soon as the server is stopping.
    return !stopping.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopped; });
}

bool CommunityTestServer::credentialsHold(const std::string& user, const std::string& passcode) const
{
    // The caller must hold the mutex. A new user's stored passcode is empty, so an empty one is
    // refused outright; otherwise it would match.
    auto found = users.find(user);
    return found != users.end() && !passcode.empty() && found->second.passcode == passcode;
}

void CommunityTestServer::route()
{
    using httplib::Request;
    using httplib::Response;
    using Handled = httplib::Server::HandlerResponse;

    // Records the request, then plays the path's fault or fixed answer.
    server->set_pre_routing_handler([this](const Request& req, Response& res) {
        Behaviour behaviour;
        std::string fixed;
        bool hasFixed = false;
        {
            // The lock covers only the recording and the copying. It has to end before the faults
            // are played, since waitUnlessStopping takes the same mutex.
            std::lock_guard<std::mutex> lock(mutex);
            // The target is kept as it came, with its query and percent escapes, so tests can
            // compare the exact encoding.
            lines.push_back(req.method + " " + req.target + " " + req.version);
            auto b = behaviours.find(req.path);
            if (b != behaviours.end())
                behaviour = b->second;
            auto a = answers.find(req.path);
            hasFixed = a != answers.end();
            if (hasFixed)
                fixed = a->second;
        }
        // Faults come before the fixed answer. Slow is the one that goes on to the usual answer
        // once its delay has passed.
        switch (behaviour.fault) {
        case Fault::None: break;
        case Fault::Slow:
            if (!waitUnlessStopping(behaviour.delayMs)) {
                res.status = 503;
                return Handled::Handled;
            }
            break;
        case Fault::Status:
            res.status = behaviour.status;
            answer(res, "error " + std::to_string(behaviour.status));
            return Handled::Handled;
        case Fault::Redirect: res.set_redirect("/moved" + req.target); return Handled::Handled;
        // Leads back to the same path, where the same behaviour answers again, until the client
        // gives up.
        case Fault::RedirectLoop: res.set_redirect(req.target); return Handled::Handled;
        case Fault::CutShort: {
            // For 1000 announced bytes the provider sends 500 and then breaks off. It runs after
            // this handler has returned, so it holds a copy of the number, not a reference.
            const size_t announced = behaviour.bytes;
            res.set_content_provider(announced, "text/plain",
                                     [announced](size_t, size_t, httplib::DataSink& sink) {
                                         const std::string half(announced / 2, 'x');
                                         sink.write(half.data(), half.size());
                                         return false; // closes the connection short
                                     });
            return Handled::Handled;
        }
        case Fault::TooLarge: answer(res, std::string(behaviour.bytes, 'x')); return Handled::Handled;
        case Fault::Drip: {
            const int delay = behaviour.delayMs;
            // A chunked body announces no length, so the client cannot know that this one has no
            // end. It stops when the server stops or the connection is lost.
            res.set_chunked_content_provider("text/plain", [this, delay](size_t, httplib::DataSink& sink) {
                if (!waitUnlessStopping(delay))
                    return false;
                sink.write("1", 1);
                return true;
            });
            return Handled::Handled;
        }
        }
        if (hasFixed) {
            answer(res, fixed);
            return Handled::Handled;
        }
        // Passes the request on to the routes below.
        return Handled::Unhandled;
    });

    server->Get(pattern("/presets"), [this](const Request&, Response& res) { answer(res, listText()); });

    server->Get(pattern("/download"), [this](const Request& req, Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        for (const Preset& p : kept)
            if (p.title == req.get_param_value("title") && p.user == req.get_param_value("author")) {
                // The leading bar is dropped: sample "a.wav" with state "|sliceNo=8" is sent as
                // "a.wav,sliceNo=8".
                const std::string state = !p.state.empty() && p.state[0] == '|' ? p.state.substr(1) : p.state;
                answer(res, p.sample + "," + state);
                return;
            }
        answer(res, "!unknown preset");
    });

    server->Get(pattern("/rate"), [this](const Request& req, Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!credentialsHold(req.get_param_value("user"), req.get_param_value("passcode")))
            return answer(res, "!wrong user name or passcode");
        // A missing rating or one that is no number becomes 0 and is refused by the range check.
        const int rating = std::atoi(req.get_param_value("rating").c_str());
        if (rating < 1 || rating > 5)
            return answer(res, "!rating must be 1 to 5");
        for (Preset& p : kept)
            if (p.title == req.get_param_value("preset")) {
                p.ratingSum += rating;
                ++p.votes;
                return answer(res, "");
            }
        answer(res, "!unknown preset");
    });

    server->Get(pattern("/share"), [this](const Request& req, Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        const std::string author = req.get_param_value("author");
        if (!credentialsHold(author, req.get_param_value("passcode")))
            return answer(res, "!wrong user name or passcode");
        Preset preset{req.get_param_value("title"), author, req.get_param_value("sample"), "", 0, 0};
        // Reading stops at the first number that is absent, so a gap would cut off the rest. An
        // empty field counts as present.
        for (int i = 1; req.has_param("state" + std::to_string(i)); ++i)
            preset.state += req.get_param_value("state" + std::to_string(i));
        // The escapes are undone after joining because a cut may fall inside one: "_", "P" and "_"
        // arrive as three fields for a short state.
        replaceAll(preset.state, "_H_", "#");
        replaceAll(preset.state, "_E_", "=");
        replaceAll(preset.state, "_P_", "|");
        for (Preset& p : kept)
            if (p.title == preset.title) {
                if (p.user != author)
                    return answer(res, "!preset title already in use");
                // Sharing again under the same title and author replaces the whole preset, so its
                // rating sum and votes go back to 0.
                p = preset;
                return answer(res, "");
            }
        kept.push_back(preset);
        answer(res, "");
    });

    server->Get(pattern("/newuser"), [this](const Request& req, Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        const std::string user = req.get_param_value("user");
        if (users.count(user))
            return answer(res, "!user name already in use");
        // Creates the user with an empty passcode, so rating and sharing are refused until
        // "/passcode" has issued one.
        users[user].email = req.get_param_value("email");
        answer(res, "");
    });

    server->Get(pattern("/passcode"), [this](const Request& req, Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = users.find(req.get_param_value("user"));
        // The passcode is built from the name, "ann" giving "pc-ann", so tests can predict it. The
        // answer is the same whether or not the user and address matched.
        if (found != users.end() && found->second.email == req.get_param_value("email"))
            found->second.passcode = "pc-" + found->first;
        answer(res, "passcode sent");
    });

    server->Get(pattern("/version"), [this](const Request&, Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        answer(res, versionBody);
    });
}
