#pragma once
// The outcome of the update check: a message, or a link to the download page.
#include <wx/dialog.h>

class wxButton;
class wxHyperlinkCtrl;
class wxStaticText;

class UpdateDialog : public wxDialog {
public:
    // Shows message when it is not empty, else a link labelled linkLabel to
    // linkUrl when that is not empty; "OK" closes it.
    UpdateDialog(wxWindow* parent, const wxString& title, const wxString& message,
                 const wxString& linkLabel, const wxString& linkUrl);
    ~UpdateDialog() override;

    wxStaticText* messageText = nullptr;
    wxHyperlinkCtrl* link = nullptr;
    wxButton* okButton = nullptr;

private:
    void OnOkButton(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};
