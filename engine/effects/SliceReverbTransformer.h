#pragma once
// Stereo reverb with adjustable room size, damping of the tail's highs and dry
// level (rendered by Csound).
#include "CsoundEffect.h"
#include "SliceTransformer.h"

#include <cstdint>

class SliceReverbTransformer : public SliceTransformer<double>, public CsoundStage {
public:
    double roomSize = 0.5; // 0 to 1
    double damp = 0.5;     // 0 to 1
    double dry = 0.75;     // 0 to 1, share of the dry signal
    int32_t channels = 2;

    // Leaves a mono loop unchanged.
    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool orchestraFor(CsoundEffect::Orchestra& orchestra) override;
    bool allowsConcurrentCalls() const override { return true; }
};
