// The main window's community commands: sharing a preset, checking for updates.
#include "vrankerFrame.h"

#include "SettingsBook.h"
#include "ShareCommand.h"
#include "UpdateCommand.h"

void vrankerFrame::OnSharePreset(wxCommandEvent&)
{
    if (runShareCommand(this, getMachineState(), inputFile, &sharePreset, &shareAuthorText, &sharePasscodeText,
                        &shareEmailText))
        settingsBook->refreshCommunityList();
}

void vrankerFrame::OnCheckForUpdates(wxCommandEvent&)
{
    checkForUpdates(this);
}
