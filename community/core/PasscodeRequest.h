#pragma once
// The "request passcode" button of the share and rate dialogs, without the
// dialog: checks the user name and e-mail address, registers the user and
// asks the service for a passcode, which it sends to the user by itself.
#include <wx/string.h>

struct PasscodeOutcome {
    bool sent = false;
    // The message box to show when not sent.
    wxString caption;
    wxString message;
};

// emailOut receives email once it passes the check, whatever follows.
// connectCaption is the caption of "can't connect to server", the dialog's own.
PasscodeOutcome requestPasscode(const wxString& user, const wxString& email, wxString* emailOut,
                                const wxString& connectCaption);
