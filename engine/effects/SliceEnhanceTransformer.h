#pragma once
// Stereo enhancer: widens the stereo image above the bass and adds a little
// presence (rendered by Csound).
#include "CsoundEffect.h"
#include "SliceTransformer.h"

#include <cstdint>

class SliceEnhanceTransformer : public SliceTransformer<double>, public CsoundStage {
public:
    int32_t channels = 2;

    // Leaves a mono loop unchanged.
    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool orchestraFor(CsoundEffect::Orchestra& orchestra) override;
    bool allowsConcurrentCalls() const override { return true; }
};
