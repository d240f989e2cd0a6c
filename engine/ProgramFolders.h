#pragma once
// The program's folders, each ending in "/": the folder of the running
// executable with its data folders below it, and the user's configuration
// folder.
#include <wx/string.h>

// The folder that holds the running executable.
wxString getBaseDir();
wxString getSamplesDir();
wxString getPresetsDir();
wxString getCsdDir();
// $XDG_CONFIG_HOME (or ~/.config) + "vranker/", created when missing.
wxString getUserConfigDir();
