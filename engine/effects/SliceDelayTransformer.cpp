/*
 * Runs a feedback comb in place over each channel, repeats + 1 times, each run working on the
 * result of the one before at a lower gain. The delay is a share of the channel's own length.
 * Afterwards the channels are limited to full scale and closed by the gate.
 */
#include "SliceDelayTransformer.h"

#include "SliceGateTransformer.h"
#include "SliceNormalizeTransformer.h"
#include "WorkerPool.h"

namespace {

void comb(double* y, int n, int d, double g, int taps)
{
    if (d < 1)
        return;
    // Starting at d keeps y[i - d] in range and leaves the first d samples dry. With one tap and g
    // = 0.5, a lone 1 at index 0 gives 0.5 at d and 0.25 at 2d.
    for (int i = d; i < n; ++i) {
        // Only taps that reach back to the start exist yet.
        const int t = i / d < taps ? i / d : taps;
        // The first tap needs no check, since i is at least d.
        double sum = g * y[i - d];
        for (int k = 2; k <= t; ++k)
            sum += g * y[i - k * d];
        y[i] = sum + y[i];
    }
}

} // namespace

void SliceDelayTransformer::combOneTap(double* y, int n, int d, double g) { comb(y, n, d, g, 1); }
void SliceDelayTransformer::combTwoTaps(double* y, int n, int d, double g) { comb(y, n, d, g, 2); }
void SliceDelayTransformer::combThreeTaps(double* y, int n, int d, double g) { comb(y, n, d, g, 3); }
void SliceDelayTransformer::combFourTaps(double* y, int n, int d, double g) { comb(y, n, d, g, 4); }

SliceDelayTransformer::Kernel SliceDelayTransformer::kernelFor(unsigned taps)
{
    switch (taps) {
    case 1: return combOneTap;
    case 2: return combTwoTaps;
    case 3: return combThreeTaps;
    default: return combFourTaps;
    }
}

void SliceDelayTransformer::transformChannel(std::vector<double>& x) const
{
    const int n = static_cast<int>(x.size());
    const double samples = n * delay;
    // Written as a negation so that a NaN delay is turned away too. A delay of exactly n passes,
    // but leaves the comb nothing to do.
    if (!(samples >= 1.0) || samples > n)
        return;
    const int d = static_cast<int>(samples);
    const Kernel run = kernel ? kernel : kernelFor(taps);
    double g = gain;
    // The gain drops before the first run as well: a gain of 0.5 with 2 repeats runs at 0.45,
    // 0.405 and 0.3645.
    for (unsigned r = 0; r <= repeats; ++r) {
        g *= 0.9;
        run(x.data(), n, d, g);
    }
}

void SliceDelayTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    forEachChannel(left, right, [this](std::vector<double>& x, size_t) { transformChannel(x); });
    SliceNormalizeTransformer::limitToFullScale(left, right, channels);
    SliceGateTransformer::closeChannels(left, right, channels);
}
