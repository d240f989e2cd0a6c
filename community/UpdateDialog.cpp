/*
 * Shows either a line of text or a download link above a single button. The constructor's
 * arguments alone decide which, and the pointer of the control not created is not assigned there.
 */
#include "UpdateDialog.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// The button skips its event: the dialog's own wxID_CANCEL handling closes it.
wxBEGIN_EVENT_TABLE(UpdateDialog, wxDialog)
    EVT_BUTTON(wxID_CANCEL, UpdateDialog::OnOkButton)
wxEND_EVENT_TABLE()

UpdateDialog::UpdateDialog(wxWindow* parent, const wxString& title, const wxString& message,
                           const wxString& linkLabel, const wxString& linkUrl)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               "dialog")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(5, 5);
    // The message takes precedence: a link given along with it is ignored, and with both message
    // and address empty only the button appears.
    if (!message.empty()) {
        messageText = new wxStaticText(this, wxID_ANY, message, wxDefaultPosition, wxDefaultSize, 0,
                                       "staticText");
        sizer->Add(messageText, 0, wxALL, 5);
    } else if (!linkUrl.empty()) {
        link = new wxHyperlinkCtrl(this, wxID_ANY, linkLabel, linkUrl, wxDefaultPosition,
                                   wxDefaultSize, wxHL_DEFAULT_STYLE, "hyperlink");
        sizer->Add(link, 0, wxALL, 5);
    }
    // The button is labelled OK but carries wxID_CANCEL, the id wxDialog also uses for the Escape
    // key, so both close the dialog alike.
    okButton = new wxButton(this, wxID_CANCEL, wxGetTranslation("OK"), wxDefaultPosition,
                            wxDefaultSize, 0, wxDefaultValidator, "button");
    sizer->Add(okButton, 0, wxALL | wxALIGN_RIGHT, 5);
    SetSizerAndFit(sizer);
    okButton->SetFocus();
}

UpdateDialog::~UpdateDialog() = default;

void UpdateDialog::OnOkButton(wxCommandEvent& event)
{
    event.Skip();
}
