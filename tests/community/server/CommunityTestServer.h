#pragma once
// A community preset service of our own for the tests, on 127.0.0.1 with a
// port the system chooses. It speaks the six endpoints below its base
// address and the version resource "/version", keeps users and presets in
// memory (an upload's state fields joined in order with the escapes undone,
// so that an upload followed by a list and a download round-trips), records
// every request line, and can misbehave on chosen paths: answer slowly, with
// an error status, a redirect, a cut-short body, a body too large, or drip
// bytes forever.
//
// Start one in a test, then point the client at it with
// setenv("VRANKER_COMMUNITY_URL", server.baseUrl().c_str(), 1).
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

class CommunityTestServer {
public:
    struct Preset {
        std::string title, user, sample;
        // Plain, as the service keeps it: "|key=value|..." without the input file.
        std::string state;
        int ratingSum = 0;
        int votes = 0;
    };

    enum class Fault { None, Slow, Status, Redirect, RedirectLoop, CutShort, TooLarge, Drip };
    struct Behaviour {
        Fault fault = Fault::None;
        int status = 500;  // Status
        int delayMs = 0;   // Slow: before answering; Drip: between bytes
        size_t bytes = 0;  // CutShort: announced length; TooLarge: body length
    };

    // Starts serving at once; throws std::runtime_error when it cannot.
    CommunityTestServer();
    ~CommunityTestServer();
    CommunityTestServer(const CommunityTestServer&) = delete;
    CommunityTestServer& operator=(const CommunityTestServer&) = delete;

    // "http://127.0.0.1:PORT", without a final "/".
    std::string baseUrl() const;
    int port() const { return boundPort; }

    // "GET /rate?rating=4&preset=... HTTP/1.1", oldest first.
    std::vector<std::string> requestLines() const;
    std::string lastRequestLine() const;
    void clearRequests();

    // For one path ("/presets", "/version", ...).
    void setBehaviour(const std::string& path, const Behaviour& behaviour);
    // A fixed body for one path instead of the service's own answer.
    void setAnswer(const std::string& path, const std::string& body);
    void clearBehaviours();

    void addUser(const std::string& user, const std::string& passcode);
    // The passcode a user got by the passcode request; empty when none.
    std::string issuedPasscode(const std::string& user) const;
    void addPreset(const Preset& preset);
    std::vector<Preset> presets() const;
    std::string listText() const;
    void setVersionBody(const std::string& body);

private:
    struct User {
        std::string passcode, email;
    };

    void route();
    bool waitUnlessStopping(int ms);
    bool credentialsHold(const std::string& user, const std::string& passcode) const;

    std::unique_ptr<httplib::Server> server;
    std::thread serving;
    int boundPort = 0;

    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::vector<std::string> lines;
    std::map<std::string, Behaviour> behaviours;
    std::map<std::string, std::string> answers;
    std::map<std::string, User> users;
    std::vector<Preset> kept;
    std::string versionBody = "1160";
};
