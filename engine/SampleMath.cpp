/*
 * Finds peaks, converts between interleaved and per-channel samples, and supplies a sign and a
 * power-of-two helper. The functions keep no state between calls. The peak search carries one
 * running maximum through both channels; the two converters clear their outputs before reading, so
 * an output must not also be an input.
 */
#include "SampleMath.h"

#include <cmath>
#include <cstdio>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// NaN fails both tests and gives 1.
double SampleMath::sign(double x)
{
    if (x < 0)
        return -1.0;
    if (x == 0)
        return 0.0;
    return 1.0;
}

int SampleMath::nextPowerOfTwo(int n)
{
    const double ln2 = 0.6931471805599453;
    // For n = 5 the base-2 logarithm is about 2.32, floored to 2, so the result is 2^3 = 8.
    return static_cast<int>(std::pow(2.0, std::floor(std::log(static_cast<double>(n)) / ln2) + 1.0));
}

namespace {

// The largest magnitude in v, starting from peak; NaN is passed over.
double peakFrom(double peak, const std::vector<double>& v)
{
    size_t i = 0;
#ifdef __SSE2__
    // Two at a time: maxpd(a, p) is a > p ? a : p, the scalar step below.
    const __m128d signBit = _mm_set1_pd(-0.0);
    // p stays the second operand because maxpd returns that one when either is NaN.
    __m128d p = _mm_set1_pd(peak);
    for (; i + 2 <= v.size(); i += 2)
        p = _mm_max_pd(_mm_andnot_pd(signBit, _mm_loadu_pd(v.data() + i)), p);
    double lanes[2];
    _mm_storeu_pd(lanes, p);
    peak = lanes[1] > lanes[0] ? lanes[1] : lanes[0];
#endif
    // Takes the odd last sample, or the whole vector without SSE2.
    for (; i < v.size(); ++i) {
        const double a = std::fabs(v[i]);
        if (a > peak)
            peak = a;
    }
    return peak;
}

} // namespace

double SampleMath::getPeak(const std::vector<double>* left, const std::vector<double>* right)
{
    double peak = 0.0;
    for (const std::vector<double>* ch : {left, right})
        if (ch)
            peak = peakFrom(peak, *ch);
    return peak;
}

void SampleMath::deinterleave(const std::vector<double>& in, std::vector<double>& left, std::vector<double>& right)
{
    left.clear();
    right.clear();
    left.reserve(in.size() / 2);
    right.reserve(in.size() / 2);
    // An odd trailing sample has no partner and is dropped: 5 samples give 2 frames.
    for (size_t i = 0; i + 1 < in.size(); i += 2) {
        left.push_back(in[i]);
        right.push_back(in[i + 1]);
    }
}

void SampleMath::interleave(const std::vector<double>& left, const std::vector<double>& right, std::vector<double>& out)
{
    // On a mismatch out keeps its old content.
    if (left.size() != right.size()) {
        std::printf("rightchannelsize != leftchannelsize\n");
        std::fflush(stdout);
        return;
    }
    out.clear();
    out.resize(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
}
