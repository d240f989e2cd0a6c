/*
 * Normalises the channels, then repeats a pass of normalising, low-passing, closing and clipping.
 * The clip comes last, so it works on filtered samples. With passes at 0 only the first
 * normalisation takes place.
 */
#include "SliceClipTransformer.h"

#include "Curves.h"
#include "SampleMath.h"
#include "SliceFFTTransformer.h"
#include "SliceGateTransformer.h"
#include "SliceNormalizeTransformer.h"
#include "WorkerPool.h"

#include <cmath>

void SliceClipTransformer::transformChannel(std::vector<double>& x) const
{
    // The soft region starts here, at 30767 with the defaults. It must stay below 32767, since
    // 32767 - t is a divisor further down.
    const double t = ceiling - knee;
    for (size_t i = 0; i < x.size(); ++i) {
        const double s = x[i];
        const double a = std::fabs(s);
        if (a <= t) {
            x[i] = gain * s;
        } else {
            // The part above t swings with a 2205-sample sine, 20 Hz at 44.1 kHz.
            const double wobble = std::sin(curves::TWO_PI * static_cast<double>(i) / 2205.0);
            // At a = t this gives gain * t, the same as the linear branch, so the curve has no
            // jump. With the defaults and unit gain, a magnitude of 32767 swings between 29767 and
            // 31767.
            x[i] = SampleMath::sign(s) * gain * (t + knee * wobble * (a - t) / (32767.0 - t));
        }
    }
}

void SliceClipTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    SliceNormalizeTransformer first(0.75, channels);
    first.transform(left, right);
    const SliceFFTTransformer lowPass = SliceFFTTransformer::lowPassFilter(filterEdge, filterSlope);
    for (unsigned p = 0; p < passes; ++p) {
        SliceNormalizeTransformer normalize(0.99, channels);
        normalize.transform(left, right);
        forEachChannel(left, right, [&](std::vector<double>& x, size_t) {
            lowPass.transformChannel(x);
            SliceGateTransformer::closeChannel(x);
            transformChannel(x);
        });
    }
}
