#pragma once
// What every community window shares: its message boxes, which tests replace
// so that no modal box ever waits for a click, and the one look at pending
// GUI events before a request blocks the GUI thread.
#include <wx/string.h>

#include <functional>

class wxWindow;

using CommunityMessageHandler =
    std::function<void(wxWindow* parent, const wxString& caption, const wxString& text)>;

// A modal wxMessageBox (wxOK) owned by parent, unless a handler was set.
void showCommunityMessage(wxWindow* parent, const wxString& caption, const wxString& text);

// Replaces the handler and returns the previous one; an empty handler
// restores the message box.
CommunityMessageHandler setCommunityMessageHandler(CommunityMessageHandler handler);

// Repaints and timers run once before the GUI blocks on a request; user input
// waits, so a second click cannot start a second request meanwhile.
void yieldBeforeRequest();
