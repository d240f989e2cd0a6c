/*
 * Builds the shared parts of the community dialogs and tests their field texts. Each builder
 * creates its controls under the given parent and appends them to the caller's sizer, so the order
 * of calls is also the layout from top to bottom. The windows belong to their parent and a nested
 * sizer to the sizer it is added to, so nothing is deleted here.
 */
#include "CommunityDialogLayout.h"

#include "CommunityGui.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace communitylayout {

void addSpacer(wxSizer* sizer)
{
    sizer->Add(5, 5);
}

wxTextCtrl* addLabelledField(wxWindow* parent, wxSizer* sizer, const wxString& label,
                             const wxString& value, long style, wxStaticText** labelOut)
{
    *labelOut = new wxStaticText(parent, wxID_ANY, label);
    sizer->Add(*labelOut, 0, wxLEFT | wxRIGHT, 5);
    auto* field = new wxTextCtrl(parent, wxID_ANY, value, wxDefaultPosition,
                                 wxSize(FIELD_WIDTH, -1), style);
    sizer->Add(field, 0, wxLEFT | wxRIGHT, 5);
    return field;
}

void addNewUserBox(wxWindow* parent, wxSizer* sizer, const wxString& email,
                   wxStaticText** emailLabel, wxTextCtrl** emailText, wxButton** requestButton)
{
    // GTK draws the box's frame at its edges and lets children cover it: the
    // label and the row keep 5 pixels from its sides and its bottom, which
    // also makes the box as wide as the fields above it.
    auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, "new user");
    // The box's controls are children of the static box, not of the dialog, so the window
    // hierarchy matches the layout.
    wxWindow* inside = box->GetStaticBox();
    *emailLabel = new wxStaticText(inside, wxID_ANY, "email");
    box->Add(*emailLabel, 0, wxLEFT | wxRIGHT, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    *emailText = new wxTextCtrl(inside, wxID_ANY, email, wxDefaultPosition, wxSize(240, -1));
    // The field's height was left to the toolkit with -1, so it can only be read once the control
    // exists. The button gets it as its minimum size too, which the sizer lays out by.
    const int height = (*emailText)->GetSize().y;
    *requestButton = new wxButton(inside, ID_REQUEST_PASSCODE, "request passcode",
                                  wxDefaultPosition, wxSize(150, height));
    (*requestButton)->SetMinSize(wxSize(150, height));
    row->Add(*emailText, 0);
    row->Add(*requestButton, 0);
    box->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    sizer->Add(box, 0, wxLEFT | wxRIGHT, 5);
}

void addDialogButtons(wxWindow* parent, wxSizer* sizer, const wxString& okLabel)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(parent, wxID_CANCEL, "&cancel"), 0);
    row->Add(new wxButton(parent, wxID_OK, okLabel), 0);
    sizer->Add(row, 0, wxALIGN_RIGHT);
}

bool fieldsPass(wxWindow* owner, const char* caption, const std::vector<wxString>& filled,
                const std::vector<wxString>& shortFields, const char* emptyMessage,
                const char* lengthMessage)
{
    // At most one message is shown, and an empty field wins over a long one: an empty user beside
    // a title of 40 characters gives emptyMessage.
    const char* message = nullptr;
    for (const wxString& field : filled)
        if (field.empty())
            message = emptyMessage;
    // A text of 32 characters passes and one of 33 fails.
    for (const wxString& field : shortFields)
        if (!message && field.length() > 32)
            message = lengthMessage;
    if (message)
        showCommunityMessage(owner, wxGetTranslation(caption), wxGetTranslation(message));
    return !message;
}

} // namespace communitylayout
