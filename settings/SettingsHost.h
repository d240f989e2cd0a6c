#pragma once
// What the settings notebook needs of the main window, given to it at
// construction so that it never has to know the window's class.
#include <wx/string.h>

class SettingsHost {
public:
    virtual ~SettingsHost() = default;
    // Whether the notebook's pane is shown; previews are rebuilt only then.
    virtual bool isControlsShown() const = 0;
    virtual void setPlaybackCompensation(int milliseconds) = 0;
    virtual void setMachineState(const wxString& text, bool reopen) = 0;
    virtual void loadFactoryPreset(int row, bool reopen) = 0;
    // The community identity, read and written back by the rating dialog.
    virtual wxString& shareAuthor() = 0;
    virtual wxString& sharePasscode() = 0;
    virtual wxString& shareEmail() = 0;
};
