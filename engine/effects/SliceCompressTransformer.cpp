#include "SliceCompressTransformer.h"

#include "RealFFT.h"
#include "SampleMath.h"
#include "SliceGateTransformer.h"
#include "SliceNormalizeTransformer.h"

#include <cmath>

void SliceCompressTransformer::transformChannel(std::vector<double>& x) const
{
    const size_t n = x.size();
    const int size = RealFFT::paddedLength(n);
    if (size == 0)
        return;
    std::vector<double> s(static_cast<size_t>(size), 0.0);
    std::copy(x.begin(), x.end(), s.begin());
    RealFFT fft(size);
    fft.forward(s.data(), s.data());

    // The signed real parts of bins 0 to N/2 - 1, not magnitudes.
    double peak = 0.0;
    for (int i = 0; i < size / 2; ++i)
        if (s[i] > peak)
            peak = s[i];
    const double above = peak * range;
    const double threshold = peak * cutoff - above;
    // With no positive peak, or a threshold at or above it, the line through
    // (T, T) and (P, P·cutoff) has no slope to speak of.
    if (!(peak > 0.0) || !(peak - threshold > 0.0))
        return;
    const double slope = above / (peak - threshold);
    for (double& v : s) {
        const double a = std::fabs(v);
        if (a > threshold)
            v = SampleMath::sign(v) * (slope * (a - threshold) + threshold);
    }
    fft.inverse(s.data(), s.data());
    fft.rescale(s.data());
    std::copy(s.begin(), s.begin() + static_cast<long>(n), x.begin());
}

void SliceCompressTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    transformChannel(*left);
    if (right)
        transformChannel(*right);
    SliceNormalizeTransformer normalize(1.0, channels);
    normalize.transform(left, right);
    SliceGateTransformer::closeChannels(left, right, channels);
}
