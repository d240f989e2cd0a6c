// The main window's community commands: sharing a preset, checking for updates.
#include "vrankerFrame.h"

void vrankerFrame::OnSharePreset(wxCommandEvent&)
{
}

void vrankerFrame::OnCheckForUpdates(wxCommandEvent&)
{
}
