/*
 * Collects a title, user name and passcode and uploads them with the machine state copied at
 * construction. The constructor fills members and fields from the caller's strings, and nothing
 * flows back until a button is pressed. The share button reads, tests, writes back and then sends,
 * in that order. The passcode button uses only the user and e-mail fields and leaves the dialog
 * open.
 */
#include "ShareDialog.h"

#include "CommunityDialogLayout.h"
#include "CommunityGui.h"
#include "CommunityRequests.h"
#include "PasscodeButton.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

// OnSharePreset passes the event on only after a successful upload, so the
// dialog's own wxID_OK handling ends it; OnRequestPasscode consumes its event.
wxBEGIN_EVENT_TABLE(ShareDialog, wxDialog)
    EVT_BUTTON(communitylayout::ID_REQUEST_PASSCODE, ShareDialog::OnRequestPasscode)
    EVT_BUTTON(wxID_OK, ShareDialog::OnSharePreset)
wxEND_EVENT_TABLE()

namespace {
// Kept untranslated, since it is also the lookup key: fieldsPass translates it itself, while the
// passcode button shows it as written.
const char* const CAPTION = "can't share preset";
}

ShareDialog::ShareDialog(wxWindow* parent, const wxString& caption, wxString* titlePointer,
                         wxString* userPointer, wxString* passcodePointer, wxString* emailPointer,
                         const wxString& sample, const wxString& state)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      samplePath(sample), machineState(state), title(*titlePointer), user(*userPointer),
      passcode(*passcodePointer), email(*emailPointer), titleOut(titlePointer), userOut(userPointer),
      passcodeOut(passcodePointer), emailOut(emailPointer)
{
    using namespace communitylayout;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    addSpacer(sizer);
    presetText = addLabelledField(this, sizer, "preset", title, 0, &presetLabel);
    addSpacer(sizer);
    userText = addLabelledField(this, sizer, "user", user, 0, &userLabel);
    addSpacer(sizer);
    passcodeText = addLabelledField(this, sizer, "passcode", passcode, wxTE_PASSWORD, &passcodeLabel);
    addSpacer(sizer);
    addNewUserBox(this, sizer, email, &emailLabel, &emailText, &requestPasscodeButton);
    addSpacer(sizer);
    addDialogButtons(this, sizer, "&share preset");
    // Comes last because the fit measures the controls already in the sizer.
    SetSizerAndFit(sizer);
    presetText->SetFocus();
}

ShareDialog::~ShareDialog() = default;

// The caller's strings are written before the upload, so they keep the new texts even if it fails
// and the user then cancels. Fields that fail the test change none of them.
void ShareDialog::OnSharePreset(wxCommandEvent& event)
{
    title = presetText->GetValue();
    user = userText->GetValue();
    passcode = passcodeText->GetValue();
    wxWindow* owner = GetParent();
    if (!communitylayout::fieldsPass(owner, CAPTION, {title, user, passcode}, {title, user, passcode},
                                     "please fill in the preset, user and passcode fields",
                                     "the preset, user and passcode fields should be no longer than 32 characters"))
        return;
    *titleOut = title;
    *userOut = user;
    *passcodeOut = passcode;
    yieldBeforeRequest();
    wxString error;
    // Only the sample's name and extension are sent, not its folder: "/loops/break.wav" becomes
    // "break.wav". On failure the event is not skipped, so the dialog stays open for another try.
    if (uploadPreset(title, wxFileName(samplePath).GetFullName(), machineState, user, passcode, &error))
        event.Skip();
    else
        showCommunityMessage(owner, wxGetTranslation(CAPTION), error);
}

// The user name is not written back here; only the e-mail address can reach the caller, through
// emailOut.
void ShareDialog::OnRequestPasscode(wxCommandEvent&)
{
    user = userText->GetValue();
    email = emailText->GetValue();
    onRequestPasscodeButton(GetParent(), CAPTION, user, email, emailOut);
}
