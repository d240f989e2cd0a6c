/*
 * Turns the LFO into one all-pass coefficient per sample, then sends each sample through six
 * stages in a row, adding their output to the dry signal and feeding it back one sample later.
 * Filter memory is local to each call, so every channel starts from silence and channels can share
 * one coefficient table.
 */
#include "SliceDelayPhaseTransformer.h"

#include "SliceGateTransformer.h"
#include "WorkerPool.h"

#include <cstddef>

void SliceDelayPhaseTransformer::coefficients(std::size_t n, std::vector<double>& a) const
{
    a.resize(n);
    // Divides by n, so callers turn away empty channels first.
    const double w = curves::TWO_PI * lfoPeriods / static_cast<double>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double d = delayOffset + lfo(static_cast<double>(i) * w) * delayRange;
        // A D of 0 gives a coefficient of 1 and a D of 1 gives 0; D must not reach -1, where the
        // divisor vanishes.
        a[i] = (1.0 - d) / (1.0 + d);
    }
}

void SliceDelayPhaseTransformer::allPass(std::vector<double>& x, const std::vector<double>& a) const
{
    const int stages = 6;
    double z[stages] = {0, 0, 0, 0, 0, 0};
    double prev = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        double v = x[i] + feedback * prev;
        for (double& state : z) {
            // The state holds the stage's previous input plus a times its previous output, so u
            // has to be taken before the state is replaced.
            const double u = state - a[i] * v;
            state = v + a[i] * u;
            v = u;
        }
        // Only the output is mixed; prev takes the bare stage output, so mix has no influence on
        // the feedback.
        x[i] = x[i] + mix * v;
        prev = v;
    }
}

void SliceDelayPhaseTransformer::transformChannel(std::vector<double>& x) const
{
    if (x.empty())
        return;
    std::vector<double> a;
    coefficients(x.size(), a);
    allPass(x, a);
}

void SliceDelayPhaseTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    // The sweep depends only on the channel's length: channels of one length
    // share it.
    if (right && left->size() == right->size() && !left->empty()) {
        std::vector<double> a;
        coefficients(left->size(), a);
        forEachChannel(left, right, [&](std::vector<double>& x, size_t) { allPass(x, a); },
                       kParallelHeavyChannelSamples);
    } else {
        forEachChannel(left, right, [this](std::vector<double>& x, size_t) { transformChannel(x); });
    }
    SliceGateTransformer::closeChannels(left, right, channels);
}
