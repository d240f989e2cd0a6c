#include "SliceDistortTransformer.h"

#include "SliceFFTTransformer.h"
#include "SliceGateTransformer.h"
#include "SliceNormalizeTransformer.h"
#include "WorkerPool.h"

#include <algorithm>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

double SliceDistortTransformer::shape(std::vector<double>& x) const
{
    const double t = threshold;
    const double ceilingOut = std::min((2.0 / 3.0) * t * postGain, 32767.0);
    double peak = 0.0;
    size_t i = 0;
#ifdef __SSE2__
    // Two samples at a time, every case worked out and the right one kept:
    // the same operations on each sample as the loop below.
    const __m128d vt = _mm_set1_pd(t), minusT = _mm_set1_pd(-t), three = _mm_set1_pd(3.0);
    const __m128d vDrive = _mm_set1_pd(drive), vGain = _mm_set1_pd(postGain);
    const __m128d lo = _mm_set1_pd(-32767.0), hi = _mm_set1_pd(32767.0);
    const __m128d up = _mm_set1_pd(ceilingOut), down = _mm_set1_pd(-ceilingOut), signBit = _mm_set1_pd(-0.0);
    __m128d vPeak = _mm_setzero_pd();
    for (; i + 2 <= x.size(); i += 2) {
        const __m128d b = _mm_mul_pd(vDrive, _mm_add_pd(_mm_loadu_pd(x.data() + i), three));
        const __m128d u = _mm_div_pd(b, vt);
        const __m128d cube = _mm_div_pd(_mm_mul_pd(_mm_mul_pd(u, u), u), three);
        const __m128d y = _mm_mul_pd(_mm_mul_pd(_mm_sub_pd(u, cube), vt), vGain);
        // std::clamp: below lo gives lo, above hi gives hi, the rest (NaN too) stays.
        const __m128d below = _mm_cmplt_pd(y, lo), over = _mm_cmplt_pd(hi, y);
        const __m128d clamped = _mm_or_pd(_mm_and_pd(below, lo),
                                          _mm_andnot_pd(below, _mm_or_pd(_mm_and_pd(over, hi), _mm_andnot_pd(over, y))));
        const __m128d inside = _mm_and_pd(_mm_cmplt_pd(minusT, b), _mm_cmplt_pd(b, vt));
        const __m128d atTop = _mm_cmpge_pd(b, vt);
        const __m128d outside = _mm_or_pd(_mm_and_pd(atTop, up), _mm_andnot_pd(atTop, down));
        const __m128d s = _mm_or_pd(_mm_and_pd(inside, clamped), _mm_andnot_pd(inside, outside));
        _mm_storeu_pd(x.data() + i, s);
        vPeak = _mm_max_pd(_mm_andnot_pd(signBit, s), vPeak);
    }
    double lanes[2];
    _mm_storeu_pd(lanes, vPeak);
    peak = lanes[1] > lanes[0] ? lanes[1] : lanes[0];
#endif
    for (; i < x.size(); ++i) {
        double& s = x[i];
        const double b = drive * (s + 3.0);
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
            if (!filtered && normalizing)
                for (double& v : x)
                    v *= factor;
            SliceGateTransformer::closeChannel(x);
            peaks[channel] = shape(x);
        });
        peak = peaks[1] > peaks[0] ? peaks[1] : peaks[0];
    }
}
