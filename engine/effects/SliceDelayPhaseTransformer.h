#pragma once
// Phaser: six first-order all-pass stages swept by an LFO, with feedback,
// mixed into the dry signal.
#include "Curves.h"
#include "SliceTransformer.h"

#include <cstddef>
#include <vector>

class SliceDelayPhaseTransformer : public SliceTransformer<double> {
public:
    // Smallest all-pass parameter D.
    double delayOffset = 0.0;
    // How far the LFO raises D.
    double delayRange = 0.0;
    int lfoType = 0;
    // Set by the creator from lfoType (lfoByIndex).
    LfoFunction lfo = lfoSineSquared;
    // Share of the all-pass output added to the dry signal, 0 to 1.
    double mix = 0.0;
    // LFO cycles per channel length.
    double lfoPeriods = 1.0;
    int channels = 2;
    // Share of the last stage's previous output fed back into the input.
    double feedback = 0.0;

    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool allowsConcurrentCalls() const override { return true; }
    void transformChannel(std::vector<double>& x) const;

private:
    // The all-pass parameter of every sample of a channel of n samples.
    void coefficients(std::size_t n, std::vector<double>& a) const;
    void allPass(std::vector<double>& x, const std::vector<double>& a) const;
};
