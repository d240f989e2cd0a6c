#include "SliceCompressTransformer.h"

#include "RealFFT.h"
#include "SliceGateTransformer.h"
#include "SliceNormalizeTransformer.h"
#include "WorkerPool.h"

#include <algorithm>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

void SliceCompressTransformer::transformChannel(std::vector<double>& x) const
{
    const size_t n = x.size();
    const int size = RealFFT::paddedLength(n);
    if (size == 0)
        return;
    PooledFFT fft(size);
    double* s = fft->signal();
    std::copy(x.begin(), x.end(), s);
    std::fill(s + n, s + size, 0.0);
    fft->forwardBuffers();

    // The signed real parts of bins 0 to N/2 - 1, not magnitudes.
    double* bins = fft->bins();
    const int h = size / 2;
    double peak = 0.0;
    for (int i = 0; i < h; ++i)
        peak = bins[2 * i] > peak ? bins[2 * i] : peak;
    const double above = peak * range;
    const double threshold = peak * cutoff - above;
    // With no positive peak, or a threshold at or above it, the line through
    // (T, T) and (P, P·cutoff) has no slope to speak of.
    if (!(peak > 0.0) || !(peak - threshold > 0.0))
        return;
    const double slope = above / (peak - threshold);
    // Real and imaginary parts alike, two at a time where the processor
    // can: the same operations on each value, without branches.
    const int values = 2 * (h + 1);
    int p = 0;
#ifdef __SSE2__
    const __m128d signBit = _mm_set1_pd(-0.0), zero = _mm_setzero_pd(), one = _mm_set1_pd(1.0);
    const __m128d minusOne = _mm_set1_pd(-1.0), t = _mm_set1_pd(threshold), k = _mm_set1_pd(slope);
    for (; p + 2 <= values; p += 2) {
        const __m128d v = _mm_loadu_pd(bins + p);
        const __m128d a = _mm_andnot_pd(signBit, v);
        const __m128d negative = _mm_cmplt_pd(v, zero);
        const __m128d sign = _mm_andnot_pd(_mm_cmpeq_pd(v, zero),
                                           _mm_or_pd(_mm_and_pd(negative, minusOne), _mm_andnot_pd(negative, one)));
        const __m128d mapped = _mm_mul_pd(sign, _mm_add_pd(_mm_mul_pd(k, _mm_sub_pd(a, t)), t));
        const __m128d above = _mm_cmpgt_pd(a, t);
        _mm_storeu_pd(bins + p, _mm_or_pd(_mm_and_pd(above, mapped), _mm_andnot_pd(above, v)));
    }
#endif
    for (; p < values; ++p) {
        const double v = bins[p];
        const double a = std::fabs(v);
        const double sign = v < 0.0 ? -1.0 : (v == 0.0 ? 0.0 : 1.0);
        const double mapped = sign * (slope * (a - threshold) + threshold);
        bins[p] = a > threshold ? mapped : v;
    }
    // Bins 0 and N/2 are real.
    bins[1] = 0.0;
    bins[2 * h + 1] = 0.0;
    fft->inverseBuffers();
    const double scale = 1.0 / size;
    for (size_t i = 0; i < n; ++i)
        x[i] = s[i] * scale;
}

void SliceCompressTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    forEachChannel(left, right, [this](std::vector<double>& x, size_t) { transformChannel(x); });
    SliceNormalizeTransformer normalize(1.0, channels);
    normalize.transform(left, right);
    SliceGateTransformer::closeChannels(left, right, channels);
}
