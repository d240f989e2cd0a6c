#pragma once
// The share command of the main window: refuses a state too long for the
// service at once, else runs the share dialog modally.
#include <wx/string.h>

class wxWindow;

// parent owns the dialog and the message boxes (the main window). The four
// strings are the main window's share fields, read and written back by the
// dialog. True when the preset was shared: the caller then refreshes the
// community list.
bool runShareCommand(wxWindow* parent, const wxString& machineState, const wxString& inputFile,
                     wxString* preset, wxString* author, wxString* passcode, wxString* email);
