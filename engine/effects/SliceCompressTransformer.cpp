#include "SliceCompressTransformer.h"

#include "RealFFT.h"
#include "SliceGateTransformer.h"
#include "SliceNormalizeTransformer.h"
#include "WorkerPool.h"

#include <algorithm>
#include <cmath>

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
    // Real and imaginary parts alike; written without branches so that the
    // loop runs over whole registers.
    const int values = 2 * (h + 1);
    for (int p = 0; p < values; ++p) {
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
