#pragma once
// Shares the current machine state as a community preset. "&share preset"
// tests the fields, writes the title, user name and passcode back to the
// caller, uploads the preset and ends the modal dialog with wxID_OK only when
// the service took it; a user without a passcode asks for one in the box
// "new user".
#include <wx/dialog.h>

class wxButton;
class wxStaticText;
class wxTextCtrl;

class ShareDialog : public wxDialog {
public:
    // The four fields start with the texts behind the pointers; the caller's
    // strings must outlive the dialog. The sample path and state are copied.
    ShareDialog(wxWindow* parent, const wxString& caption, wxString* titleOut, wxString* userOut,
                wxString* passcodeOut, wxString* emailOut, const wxString& samplePath,
                const wxString& machineState);
    ~ShareDialog() override;

    wxString samplePath, machineState;
    wxString title, user, passcode, email;
    wxString* titleOut = nullptr;
    wxString* userOut = nullptr;
    wxString* passcodeOut = nullptr;
    wxString* emailOut = nullptr;
    wxStaticText* presetLabel = nullptr;
    wxStaticText* userLabel = nullptr;
    wxStaticText* emailLabel = nullptr;
    wxStaticText* passcodeLabel = nullptr;
    wxTextCtrl* presetText = nullptr;
    wxTextCtrl* userText = nullptr;
    wxTextCtrl* emailText = nullptr;
    wxTextCtrl* passcodeText = nullptr;
    wxButton* requestPasscodeButton = nullptr;

private:
    void OnSharePreset(wxCommandEvent& event);
    void OnRequestPasscode(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};
