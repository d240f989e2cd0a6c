/*
 * Multiplies each sample by a gain that follows the chosen wave, with the phase offset applied to
 * the left channel only.
 */
#include "SliceTremoloTransformer.h"

#include "WorkerPool.h"

#include <cstddef>

void SliceTremoloTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    forEachChannel(
        left, right, [this](std::vector<double>& x, size_t channel) { transformChannel(x, channel == 0); },
        kParallelHeavyChannelSamples);
}

void SliceTremoloTransformer::transformChannel(std::vector<double>& x, bool isLeft) const
{
    const size_t n = x.size();
    if (n == 0)
        return;
    // With 2 periods and 1000 samples the step is 0.002 cycles, so sample 500 begins the second
    // cycle.
    const double step = static_cast<double>(periods) / static_cast<double>(n);
    const double phase = isLeft ? leftPhase : 0.0;
    for (size_t i = 0; i < n; ++i)
        x[i] *= (1.0 - depth) + depth * wave(curves::TWO_PI * (phase + static_cast<double>(i) * step));
}
