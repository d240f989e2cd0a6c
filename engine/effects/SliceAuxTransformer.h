#pragma once
// The user's own Csound orchestra, run over the loop: whatever it does to the
// sound (the shipped example is a gentle saturation).
#include "CsoundEffect.h"
#include "SliceTransformer.h"

#include <wx/string.h>

#include <cstdint>

class SliceAuxTransformer : public SliceTransformer<double>, public CsoundStage {
public:
    wxString csdPath; // full path of the orchestra to run; a transform leaves its blanks as "__SP__"
    int32_t channels = 2;

    // Runs only on stereo loops, and only when the orchestra has two input and
    // two output channels; otherwise the audio passes through unchanged.
    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool orchestraFor(CsoundEffect::Orchestra& orchestra) override;
};
