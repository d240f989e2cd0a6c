/*
 * Builds a query address for each service action, fetches it with a UrlFetcher made for that one
 * call, and turns the answer into a result. Rating and upload share one judgement of the answer;
 * registration and passcode request share one query. The machine-state text is checked, escaped
 * and cut by presetstate, on the way out as well as on the way in.
 */
#include "CommunityRequests.h"

#include "CommunityEndpoints.h"
#include "PercentEncoding.h"
#include "PresetStateText.h"
#include "ProgramFolders.h"
#include "UrlFetcher.h"

#include <wx/filename.h>

#include <cstdio>

#include <vector>

const char* const INVALID_DOWNLOAD_MESSAGE = "the downloaded preset is not a valid machine state";

namespace {

wxString endpoint(int entry)
{
    return wxString::FromUTF8(CommunityEndpoints().getEndpoint(entry));
}

// The endpoint followed by "?" and the pairs, each value percent-encoded.
wxString address(int entry, const std::vector<std::pair<wxString, wxString>>& pairs)
{
    // Only the values are encoded, so the names must be plain literals. The pairs title "A b" and
    // author "x" give "?title=A%20b&author=x".
    wxString url = endpoint(entry);
    for (size_t i = 0; i < pairs.size(); ++i)
        url << (i == 0 ? "?" : "&") << pairs[i].first << "=" << percentEncode(pairs[i].second);
    return url;
}

// A fetch judged as rating and upload judge it: a "!" answer is a refusal.
bool sendJudged(const wxString& url, wxString* error)
{
    UrlFetcher fetcher;
    wxString answer;
    // A failed fetch and a refusal both end in false; only the text in error tells them apart.
    if (!fetcher.fetch(url, &answer)) {
        if (error)
            *error = fetcher.getLastError();
        return false;
    }
    // An empty answer counts as success. "!wrong passcode" is a refusal with the error "wrong
    // passcode".
    if (!answer.empty() && answer[0] == '!') {
        if (error)
            *error = answer.substr(1);
        return false;
    }
    return true;
}

std::vector<std::pair<wxString, wxString>> newUserQuery(const wxString& email, const wxString& user)
{
    return {{"email", email}, {"user", user}};
}

} // namespace

bool fetchPresetList(wxString* list)
{
    list->clear();
    UrlFetcher fetcher;
    return fetcher.fetch(endpoint(CommunityEndpoints::PRESET_LIST), list);
}

bool ratePreset(int rating, const wxString& title, const wxString& user, const wxString& passcode,
                wxString* error)
{
    return sendJudged(address(CommunityEndpoints::RATING, {{"rating", wxString::Format("%d", rating)},
                                                            {"preset", title},
                                                            {"user", user},
                                                            {"passcode", passcode}}),
                      error);
}

bool downloadPreset(const wxString& title, const wxString& author, wxString* state, wxString* error)
{
    UrlFetcher fetcher;
    wxString answer;
    // error is not written on this path, nor for too few fields below. A caller that wants to tell
    // these cases from an invalid state must pass error in empty.
    if (!fetcher.fetch(address(CommunityEndpoints::DOWNLOAD, {{"title", title}, {"author", author}}),
                       &answer))
        return false;
    const presetstate::AnswerFault fault = presetstate::stateFromDownload(answer, getSamplesDir(), state);
    if (fault == presetstate::AnswerFault::NotAState) {
        std::printf("downloadPreset: %s\n", INVALID_DOWNLOAD_MESSAGE);
        std::fflush(stdout);
        if (error)
            *error = INVALID_DOWNLOAD_MESSAGE;
    }
    return fault == presetstate::AnswerFault::None;
}

wxString shareRefusal(const wxString& machineState)
{
    // The limit applies to the escaped text, in which each "|", "=" and "#" has grown from one
    // character to three.
    const wxString escaped = presetstate::sharedStateOf(machineState);
    if (escaped.empty())
        return "the machine state holds no settings to share";
    // At 3491 characters a field holds 3491 / 36 = 96 and the last one 3491 - 35 * 96 = 131. One
    // character more would make every field 97 long.
    if (escaped.length() > presetstate::MAX_SHARED_STATE)
        return wxString::Format("the machine state is too long to share: %d characters, "
                                "the community service takes at most %d",
                                static_cast<int>(escaped.length()),
                                static_cast<int>(presetstate::MAX_SHARED_STATE));
    return wxString();
}

bool uploadPreset(const wxString& title, const wxString& samplePath, const wxString& state,
                  const wxString& author, const wxString& passcode, wxString* error)
{
    // Checked before anything is sent; past this point the shared part is known to be neither
    // empty nor too long.
    const wxString refusal = shareRefusal(state);
    if (!refusal.empty()) {
        if (error)
            *error = refusal;
        return false;
    }
    // Only the file name leaves the computer, not the folders of samplePath.
    std::vector<std::pair<wxString, wxString>> pairs = {{"title", title},
                                                        {"sample", wxFileName(samplePath).GetFullName()},
                                                        {"author", author},
                                                        {"passcode", passcode}};
    const std::vector<wxString> fields = presetstate::cutSharedState(presetstate::sharedStateOf(state));
    // The names count from 1, "state1" to "state36". A state of ten escaped characters sends
    // eleven fields, the last one empty.
    for (size_t i = 0; i < fields.size(); ++i)
        pairs.emplace_back(wxString::Format("state%d", static_cast<int>(i + 1)), fields[i]);
    return sendJudged(address(CommunityEndpoints::SHARE, pairs), error);
}

NewUserAnswer registerNewUser(const wxString& email, const wxString& user, wxString* error)
{
    UrlFetcher fetcher;
    wxString answer;
    if (!fetcher.fetch(address(CommunityEndpoints::NEW_USER, newUserQuery(email, user)), &answer)) {
        if (error)
            *error = fetcher.getLastError();
        return NewUserAnswer::NotRead;
    }
    // Here the text after "!" is dropped and error stays as it was, so the caller words the
    // message for NameTaken itself.
    return !answer.empty() && answer[0] == '!' ? NewUserAnswer::NameTaken : NewUserAnswer::Accepted;
}

bool sendPasscodeRequest(const wxString& email, const wxString& user)
{
    UrlFetcher fetcher;
    // fetch refuses a null buffer, so one is needed although the answer is ignored.
    wxString unread;
    return fetcher.fetch(address(CommunityEndpoints::REQUEST_PASSCODE, newUserQuery(email, user)),
                         &unread);
}
