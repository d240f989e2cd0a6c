#pragma once
// The community requests behind the settings notebook's presets page. The
// main window hands the notebook an implementation (CommunityClient); tests
// hand it a fake. Each call blocks until the reply has been read or the
// request has failed.
#include <wx/string.h>

class wxWindow;

class PresetCommunity {
public:
    virtual ~PresetCommunity() = default;
    // The preset list as community list text; false when the request fails.
    virtual bool fetchPresetList(wxString& text) = 0;
    // A preset's machine state, beginning with its input file; false on
    // failure, with error empty when the request was not read and a message
    // of its own when the answer was no machine state.
    virtual bool downloadPreset(const wxString& title, const wxString& user, wxString& state,
                                wxString& error) = 0;
    // Runs the rating dialog for one preset; true when a rating was sent.
    virtual bool ratePreset(wxWindow* parent, const wxString& title, wxString* author,
                            wxString* passcode, wxString* email) = 0;
};
