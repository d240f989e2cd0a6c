#pragma once
// The Help menu's "check for updates": reads the version resource and shows
// the outcome in an UpdateDialog, or a message box when it cannot tell.
#include "UpdateCheck.h"

class wxWindow;

// With the addresses built into the program.
void checkForUpdates(wxWindow* parent);
void checkForUpdates(wxWindow* parent, const UpdateAddresses& addresses);
