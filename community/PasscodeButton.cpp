/*
 * Runs one passcode request and turns a failed outcome into a single message box.
 */
#include "PasscodeButton.h"

#include "CommunityGui.h"
#include "PasscodeRequest.h"

#include <wx/intl.h>

void onRequestPasscodeButton(wxWindow* messageParent, const wxString& connectCaption,
                             const wxString& user, const wxString& email, wxString* emailOut)
{
    yieldBeforeRequest();
    // connectCaption goes in and may come back in the outcome, so the comparison below can tell it
    // from captions that need translating.
    const PasscodeOutcome outcome = requestPasscode(user, email, emailOut, connectCaption);
    if (outcome.sent)
        return;
    // The dialog's own caption is shown as written.
    const wxString caption =
        outcome.caption == connectCaption ? outcome.caption : wxGetTranslation(outcome.caption);
    showCommunityMessage(messageParent, caption, wxGetTranslation(outcome.message));
}
