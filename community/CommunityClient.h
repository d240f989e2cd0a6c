#pragma once
// The community client that the settings notebook's presets page uses: the
// preset list, downloads, and ratings through the rate dialog. It keeps
// nothing; the main window makes one, keeps it as long as the notebook and
// passes its address to the notebook's constructor.
#include "PresetCommunity.h"

class CommunityClient : public PresetCommunity {
public:
    bool fetchPresetList(wxString& text) override;
    bool downloadPreset(const wxString& title, const wxString& user, wxString& state,
                        wxString& error) override;
    // Runs a RateDialog modally over parent, captioned with the title.
    bool ratePreset(wxWindow* parent, const wxString& title, wxString* author, wxString* passcode,
                    wxString* email) override;
};
