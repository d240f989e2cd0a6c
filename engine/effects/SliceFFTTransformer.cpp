/*
 * Filters a whole channel in the frequency domain: load the samples into a padded transform,
 * multiply each bin by a real gain from the mask, transform back and scale. The type given at
 * construction picks the curve, and filterSamples runs the steps, calling applyMask between the
 * two transforms. transform then gates the result, while transformChannel leaves the gate to its
 * caller.
 */
#include "SliceFFTTransformer.h"

#include "SliceGateTransformer.h"
#include "SpectralMask.h"
#include "WorkerPool.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The curve is chosen here once; assigning type afterwards does not select another.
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

void SliceFFTTransformer::applyMask(RealFFT& fft) const
{
    const int size = fft.length();
    const auto mask = SpectralMask::forLength(curve, lowEdge, lowSlope, highEdge, highSlope, size);
    const double* g = mask->data();
    // Bins 0 and N/2 are real; the Nyquist bin takes the mask's gain at half
    // the sample rate.
    double* bins = fft.bins();
    // Bin i keeps its real part at 2i and its imaginary part at 2i + 1. With size 8, h is 4, so
    // the mask is read from g[0] to g[4] and the bins up to index 9.
    const int h = size / 2;
    bins[0] *= g[0];
    bins[1] = 0.0;
    for (int i = 1; i < h; ++i) {
#ifdef __SSE2__
        // A bin's real and imaginary parts in one register, both times its gain.
        _mm_storeu_pd(bins + 2 * i, _mm_mul_pd(_mm_loadu_pd(bins + 2 * i), _mm_set1_pd(g[i])));
#else
        bins[2 * i] *= g[i];
        bins[2 * i + 1] *= g[i];
#endif
    }
    bins[2 * h] *= g[h];
    bins[2 * h + 1] = 0.0;
}

void SliceFFTTransformer::filter(std::vector<double>& x) const
{
    filterSamples(
        x.size(), [&x](double* s) { std::copy(x.begin(), x.end(), s); },
        [&x](const double* s, double scale) {
            // scale is 1 / size, which undoes the growth from a forward and inverse transform
            // pair.
            for (size_t i = 0; i < x.size(); ++i)
                x[i] = s[i] * scale;
        });
}

void SliceFFTTransformer::transformChannel(std::vector<double>& x) const
{
    filter(x);
}

void SliceFFTTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    if (channels == 1)
        return;
    forEachChannel(left, right, [this](std::vector<double>& x, size_t) { filter(x); });
    SliceGateTransformer::closeChannels(left, right, channels);
}
