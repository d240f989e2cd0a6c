#include "SliceDistortTransformer.h"

#include "SliceFFTTransformer.h"
#include "SliceGateTransformer.h"
#include "SliceNormalizeTransformer.h"
#include "WorkerPool.h"

#include <algorithm>

void SliceDistortTransformer::transformChannel(std::vector<double>& x) const
{
    const double t = threshold;
    const double ceilingOut = std::min((2.0 / 3.0) * t * postGain, 32767.0);
    for (double& s : x) {
        const double b = drive * (s + 3.0);
        if (-t < b && b < t) {
            const double u = b / t;
            s = std::clamp((u - u * u * u / 3.0) * t * postGain, -32767.0, 32767.0);
        } else if (b >= t) {
            s = ceilingOut;
        } else {
            s = -ceilingOut;
        }
    }
}

void SliceDistortTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    // Each pass: normalise both channels together, then low-pass, close and
    // shape each channel on its own.
    const SliceFFTTransformer lowPass = SliceFFTTransformer::lowPassFilter(filterEdge, filterSlope);
    for (unsigned p = 0; p < passes; ++p) {
        SliceNormalizeTransformer normalize(1.0, channels);
        normalize.transform(left, right);
        forEachChannel(left, right, [&](std::vector<double>& x, size_t) {
            lowPass.transformChannel(x);
            SliceGateTransformer::closeChannel(x);
            transformChannel(x);
        });
    }
}
