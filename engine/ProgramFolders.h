#pragma once
// The program's folders, each ending in "/": the folder of the running
// executable with its data folders below it, and the user's configuration
// and data folders.
#include <wx/string.h>

// The folder that holds the running executable.
wxString getBaseDir();
wxString getSamplesDir();
wxString getPresetsDir();
wxString getCsdDir();
// $XDG_CONFIG_HOME (or ~/.config) + "vranker/", created when missing.
wxString getUserConfigDir();
// $XDG_DATA_HOME (or ~/.local/share) + "vranker/"; not created here, so that
// only what stores something there makes it (private, 0700).
wxString getUserDataDir();
