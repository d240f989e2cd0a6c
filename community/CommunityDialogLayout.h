#pragma once
// The parts that the share and rate dialogs lay out alike. Controls are
// created in the order of the calls, which is the keyboard's tab order.
#include <wx/string.h>

#include <vector>

class wxButton;
class wxSizer;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

namespace communitylayout {

// The "request passcode" button's id, bound in both dialogs' event tables.
constexpr int ID_REQUEST_PASSCODE = 0;
constexpr int FIELD_WIDTH = 400;

// A 5 by 5 pixel spacer.
void addSpacer(wxSizer* sizer);

// A label and below it a single-line field 400 pixels wide, each with a
// border of 5 pixels on the left and on the right.
wxTextCtrl* addLabelledField(wxWindow* parent, wxSizer* sizer, const wxString& label,
                             const wxString& value, long style, wxStaticText** labelOut);

// The box "new user": the label "email" and below it the e-mail field (240
// pixels) beside the "request passcode" button (150 pixels, as high as the
// field), 5 pixels in from the box's sides and bottom.
void addNewUserBox(wxWindow* parent, wxSizer* sizer, const wxString& email,
                   wxStaticText** emailLabel, wxTextCtrl** emailText, wxButton** requestButton);

// The row "&cancel" (wxID_CANCEL) and okLabel (wxID_OK), aligned right.
void addDialogButtons(wxWindow* parent, wxSizer* sizer, const wxString& okLabel);

// The fields' test of both dialogs: none of filled empty, then none of short
// longer than 32 characters. Shows emptyMessage or lengthMessage (translated)
// with caption over owner and returns false when a field fails.
bool fieldsPass(wxWindow* owner, const char* caption, const std::vector<wxString>& filled,
                const std::vector<wxString>& shortFields, const char* emptyMessage,
                const char* lengthMessage);

} // namespace communitylayout
