/*
 * Runs the passcode request as a chain that stops at the first failing step: check the input,
 * register the user, ask for the passcode. Each failure comes back as a caption and message for
 * the caller to show.
 */
#include "PasscodeRequest.h"

#include "CommunityRequests.h"

namespace {

PasscodeOutcome refused(const wxString& caption, const wxString& message)
{
    PasscodeOutcome outcome;
    outcome.caption = caption;
    outcome.message = message;
    return outcome;
}

} // namespace

PasscodeOutcome requestPasscode(const wxString& user, const wxString& email, wxString* emailOut,
                                const wxString& connectCaption)
{
    const wxString caption = "can't request passcode";
    if (user.empty())
        return refused(caption, "user name required");
    // "a@" is too short and "a@b" passes; nothing else about the address is checked.
    if (email.length() <= 2 || email.Find('@') == wxNOT_FOUND)
        return refused(caption, "valid email address required");
    if (emailOut)
        *emailOut = email;
    wxString error;
    switch (registerNewUser(email, user, &error)) {
    case NewUserAnswer::NotRead: return refused(caption, error);
    case NewUserAnswer::NameTaken: return refused(caption, "user name already in use");
    case NewUserAnswer::Accepted: break;
    }
    // The user is already registered here, and a failure does not undo that; calling again starts
    // with the registration.
    if (!sendPasscodeRequest(email, user))
        return refused(connectCaption, "can't connect to server");
    PasscodeOutcome outcome;
    outcome.sent = true;
    return outcome;
}
