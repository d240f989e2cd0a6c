#pragma once
// Panning delay: echoes the signal once leaning left and once leaning right,
// each echo repeating and fading (rendered by Csound).
#include "CsoundEffect.h"
#include "SliceTransformer.h"

#include <cstdint>

class SliceDelayPanTransformer : public SliceTransformer<double>, public CsoundStage {
public:
    double dch1 = 0.3; // delay of the left-leaning echo, seconds
    double dch2 = 0.6; // delay of the right-leaning echo, seconds
    int32_t channels = 2;

    // Leaves a mono loop unchanged.
    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool orchestraFor(CsoundEffect::Orchestra& orchestra) override;
    bool allowsConcurrentCalls() const override { return true; }
};
