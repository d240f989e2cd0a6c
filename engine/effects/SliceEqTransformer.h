#pragma once
// Three-band equaliser: raises or lowers the lows, the mids and the highs,
// split at two crossover frequencies (rendered by Csound).
#include "CsoundEffect.h"
#include "SliceTransformer.h"

#include <cstdint>

class SliceEqTransformer : public SliceTransformer<double>, public CsoundStage {
public:
    double lowGain = 0.0;     // -1 to 1: -1 removes the band, 0 keeps it, 1 doubles it
    double midGain = 0.0;
    double highGain = 0.0;
    double cutoffLow = 500.0;   // Hz, between the low and mid bands
    double cutoffHigh = 5000.0; // Hz, between the mid and high bands
    int32_t channels = 2;

    // Leaves a mono loop unchanged.
    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool orchestraFor(CsoundEffect::Orchestra& orchestra) override;
    bool allowsConcurrentCalls() const override { return true; }
};
