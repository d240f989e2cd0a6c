#pragma once
// The "request passcode" button that the share and rate dialogs share:
// registers the user and asks the service to send a passcode; shows a
// message box only when that did not happen. The dialog stays open.
#include <wx/string.h>

class wxWindow;

// messageParent owns the message boxes (the dialog's parent); connectCaption
// is the dialog's caption for "can't connect to server"; emailOut receives
// the e-mail address once it passes the check.
void onRequestPasscodeButton(wxWindow* messageParent, const wxString& connectCaption,
                             const wxString& user, const wxString& email, wxString* emailOut);
