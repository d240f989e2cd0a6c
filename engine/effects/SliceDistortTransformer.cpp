/*
 * Runs a chain of passes over the audio: scale both channels by one common factor, low-pass, gate,
 * then soft-clip. transform carries one value from pass to pass, the peak that shape returns, so
 * only the first pass needs a separate scan. transformChannel is the shaping alone, without
 * scaling, filter or gate.
 */
#include "SliceDistortTransformer.h"

#include "SliceFFTTransformer.h"
#include "SliceGateTransformer.h"
#include "SliceNormalizeTransformer.h"
#include "WorkerPool.h"

#include <algorithm>
#include <cmath>

double SliceDistortTransformer::shape(std::vector<double>& x) const
{
    const double t = threshold;
    // The cubic below reaches 1 - 1/3 = 2/3 at u = 1, so this level joins it without a step: a
    // threshold of 30000 with postGain 1 gives 20000, while postGain 2 would give 40000 and is
    // held to 32767.
    const double ceilingOut = std::min((2.0 / 3.0) * t * postGain, 32767.0);
    double peak = 0.0;
    for (double& s : x) {
        const double b = drive * (s + 3.0);
        // A threshold of 0 fails this test for every b, so the division by t is not reached.
        if (-t < b && b < t) {
            const double u = b / t;
            s = std::clamp((u - u * u * u / 3.0) * t * postGain, -32767.0, 32767.0);
        } else if (b >= t) {
            s = ceilingOut;
        } else {
            s = -ceilingOut;
        }
        const double a = std::fabs(s);
        peak = a > peak ? a : peak;
    }
    return peak;
}

void SliceDistortTransformer::transformChannel(std::vector<double>& x) const
{
    shape(x);
}

void SliceDistortTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    if (passes == 0)
        return;
    // Each pass normalises both channels together to full scale, then
    // low-passes, closes and shapes each channel on its own. The gain goes
    // into the filter's input copy, and the shaping finds the peak the next
    // pass normalises by.
    const SliceFFTTransformer lowPass = SliceFFTTransformer::lowPassFilter(filterEdge, filterSlope);
    double peak = SliceNormalizeTransformer::commonPeak(left, right);
    for (unsigned p = 0; p < passes; ++p) {
        // Silence stays silence.
        const bool normalizing = peak != 0.0;
        const double factor = normalizing ? 32767.0 / peak : 1.0;
        double peaks[2] = {0.0, 0.0};
        forEachChannel(left, right, [&](std::vector<double>& x, size_t channel) {
            const bool filtered = lowPass.filterSamples(
                x.size(),
                [&](double* s) {
                    for (size_t i = 0; i < x.size(); ++i)
                        s[i] = normalizing ? x[i] * factor : x[i];
                },
                [&](const double* s, double scale) {
                    for (size_t i = 0; i < x.size(); ++i)
                        x[i] = s[i] * scale;
                });
            // When the filter declines, neither callback has run, so the scaling still has to be
            // done here.
            if (!filtered && normalizing)
                for (double& v : x)
                    v *= factor;
            SliceGateTransformer::closeChannel(x);
            peaks[channel] = shape(x);
        });
        peak = peaks[1] > peaks[0] ? peaks[1] : peaks[0];
    }
}
