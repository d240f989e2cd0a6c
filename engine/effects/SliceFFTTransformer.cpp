#include "SliceFFTTransformer.h"

#include "RealFFT.h"
#include "SliceGateTransformer.h"
#include "SpectralMask.h"
#include "WorkerPool.h"

#include <algorithm>

SliceFFTTransformer::SliceFFTTransformer(int type, double lowEdge, double lowSlope, double highEdge, double highSlope,
                                         int channels)
    : type(type), curve(curveFor(type)), lowEdge(lowEdge), lowSlope(lowSlope), highEdge(highEdge),
      highSlope(highSlope), channels(channels)
{
}

FilterCurve SliceFFTTransformer::curveFor(int type)
{
    switch (type) {
    case 1: return highPassCurve;
    case 2: return bandPassCurve;
    case 3: return bandStopCurve;
    default: return lowPassCurve;
    }
}

SliceFFTTransformer SliceFFTTransformer::lowPassFilter(double highEdge, double highSlope)
{
    return SliceFFTTransformer(0, 0.0, 0.0, highEdge, highSlope, 2);
}

void SliceFFTTransformer::lowPass(std::vector<double>* left, std::vector<double>* right, double highEdge,
                                  double highSlope)
{
    SliceFFTTransformer pass = lowPassFilter(highEdge, highSlope);
    pass.transform(left, right);
}

void SliceFFTTransformer::filter(std::vector<double>& x, std::unique_ptr<RealFFT>& fft) const
{
    const size_t n = x.size();
    // Always padded, and a power of two doubles, so the filter's wrap-around
    // falls into the padding.
    const int size = RealFFT::paddedLength(n);
    if (size == 0)
        return;
    if (!fft || fft->length() != size)
        fft = std::make_unique<RealFFT>(size);
    const auto mask = SpectralMask::forLength(curve, lowEdge, lowSlope, highEdge, highSlope, size);
    const double* g = mask->data();
    double* s = fft->signal();
    std::copy(x.begin(), x.end(), s);
    std::fill(s + n, s + size, 0.0);
    fft->forwardBuffers();
    // Bins 0 and N/2 are real; the Nyquist bin takes the mask's gain at half
    // the sample rate.
    double* bins = fft->bins();
    const int h = size / 2;
    bins[0] *= g[0];
    bins[1] = 0.0;
    for (int i = 1; i < h; ++i) {
        bins[2 * i] *= g[i];
        bins[2 * i + 1] *= g[i];
    }
    bins[2 * h] *= g[h];
    bins[2 * h + 1] = 0.0;
    fft->inverseBuffers();
    const double scale = 1.0 / size;
    for (size_t i = 0; i < n; ++i)
        x[i] = s[i] * scale;
}

void SliceFFTTransformer::transformChannel(std::vector<double>& x) const
{
    std::unique_ptr<RealFFT> fft;
    filter(x, fft);
}

void SliceFFTTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    if (channels == 1)
        return;
    forEachChannel(left, right, [this](std::vector<double>& x, size_t) {
        std::unique_ptr<RealFFT> fft;
        filter(x, fft);
    });
    SliceGateTransformer::closeChannels(left, right, channels);
}
