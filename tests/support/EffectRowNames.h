#pragma once
// The effects grid's 19 row names in row order, for tests that need the
// window's real row count (the random effects' step depends on it).
#include <wx/string.h>

#include <vector>

namespace testrows {

inline const std::vector<wxString>& effectRowNames()
{
    static const std::vector<wxString> names = {
        "master distort", "master filter", "master flanger", "master phaser", "master reverb",
        "master aux",     "retrigger",     "reverse",        "tremolo",       "tap delay",
        "lowpass",        "highpass",      "bandpass",       "bandstop",      "fade in",
        "fade out",       "tapestop",      "bitcrush",       "downsample"};
    return names;
}

} // namespace testrows
