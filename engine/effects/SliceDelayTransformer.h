#pragma once
// Tap delay: adds one to four echoes at multiples of a delay that is a
// fraction of the slice, fed back through a recursive comb.
#include "SliceTransformer.h"

#include <vector>

class SliceDelayTransformer : public SliceTransformer<double> {
public:
    // In-place comb over n samples with delay d samples and gain g per tap.
    using Kernel = void (*)(double* y, int n, int d, double g);

    // Delay as a fraction of the channel length, 0.01 to 1.
    double delay = 0.5;
    // 1 to 4; the creator keeps taps × delay within the channel.
    unsigned taps = 1;
    double gain = 0.0;
    // Extra runs of the comb after the first.
    unsigned repeats = 0;
    int channels = 2;
    // The comb for `taps` (see kernelFor); null takes kernelFor(taps).
    Kernel kernel = nullptr;

    void transform(std::vector<double>* left, std::vector<double>* right) override;
    bool allowsConcurrentCalls() const override { return true; }
    // A delay that rounds to no sample at all leaves the channel unchanged.
    void transformChannel(std::vector<double>& x) const;

    // combOneTap for 1, combTwoTaps for 2, combThreeTaps for 3, else combFourTaps.
    static Kernel kernelFor(unsigned taps);

    // y[i] += g·y[i-d] + g·y[i-2d] + ..., as many taps as reach back to the
    // start, in increasing i so earlier results feed later ones. d < 1 does nothing.
    static void combOneTap(double* y, int n, int d, double g);
    static void combTwoTaps(double* y, int n, int d, double g);
    static void combThreeTaps(double* y, int n, int d, double g);
    static void combFourTaps(double* y, int n, int d, double g);
};
