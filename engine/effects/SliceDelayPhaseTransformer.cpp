#include "SliceDelayPhaseTransformer.h"

#include "SliceGateTransformer.h"
#include "WorkerPool.h"

#include <cstddef>

void SliceDelayPhaseTransformer::transformChannel(std::vector<double>& x) const
{
    const std::size_t n = x.size();
    if (n == 0)
        return;
    const int stages = 6;
    double z[stages] = {0, 0, 0, 0, 0, 0};
    double prev = 0.0;
    const double w = curves::TWO_PI * lfoPeriods / static_cast<double>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double d = delayOffset + lfo(static_cast<double>(i) * w) * delayRange;
        const double a = (1.0 - d) / (1.0 + d);
        double v = x[i] + feedback * prev;
        for (double& state : z) {
            const double u = state - a * v;
            state = v + a * u;
            v = u;
        }
        x[i] = x[i] + mix * v;
        prev = v;
    }
}

void SliceDelayPhaseTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    forEachChannel(left, right, [this](std::vector<double>& x, size_t) { transformChannel(x); });
    SliceGateTransformer::closeChannels(left, right, channels);
}
