#pragma once
// Rates one community preset with one to five stars. "&rate preset" tests
// the fields, writes the user name and passcode back to the caller, sends
// the rating and ends the modal dialog with wxID_OK only when the service
// took it; a user without a passcode asks for one in the box "new user".
#include <wx/dialog.h>

class wxButton;
class wxComboBox;
class wxFont;
class wxStaticText;
class wxTextCtrl;

class RateDialog : public wxDialog {
public:
    // The fields start with the texts behind the user, passcode and e-mail
    // pointers; the caller's strings must outlive the dialog.
    RateDialog(wxWindow* parent, const wxString& caption, wxString* titleOut, wxString* userOut,
               wxString* passcodeOut, wxString* emailOut);
    ~RateDialog() override;

    // As many black stars as the rating, white ones up to five; a rating
    // outside 1 to 5 gives three black stars.
    static wxString ratingStars(int rating);

    wxFont* comboFont = nullptr;
    wxComboBox* ratingCombo = nullptr;
    wxString title, user, passcode, email;
    wxString* titleOut = nullptr;
    wxString* userOut = nullptr;
    wxString* passcodeOut = nullptr;
    wxString* emailOut = nullptr;
    wxStaticText* userLabel = nullptr;
    wxStaticText* emailLabel = nullptr;
    wxStaticText* passcodeLabel = nullptr;
    wxTextCtrl* userText = nullptr;
    wxTextCtrl* emailText = nullptr;
    wxTextCtrl* passcodeText = nullptr;
    wxButton* requestPasscodeButton = nullptr;

private:
    void OnRatePreset(wxCommandEvent& event);
    void OnRequestPasscode(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};
