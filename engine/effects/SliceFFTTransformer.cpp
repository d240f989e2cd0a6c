#include "SliceFFTTransformer.h"

#include "RealFFT.h"
#include "SliceGateTransformer.h"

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

void SliceFFTTransformer::lowPass(std::vector<double>* left, std::vector<double>* right, double highEdge,
                                  double highSlope)
{
    SliceFFTTransformer pass(0, 0.0, 0.0, highEdge, highSlope, 2);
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
    x.resize(static_cast<size_t>(size), 0.0);
    double* s = x.data();
    fft->forward(s, s);
    const int h = size / 2;
    const double nyquist = s[h];
    for (int i = 0; i < h; ++i) {
        const double g = curve(static_cast<double>(i) / size, lowEdge, lowSlope, highEdge, highSlope);
        s[i] *= g;
        s[h + i] *= g;
    }
    // Bin 0 has no imaginary part: its loop step weighted the Nyquist slot.
    s[h] = curve(0.5, lowEdge, lowSlope, highEdge, highSlope) * nyquist;
    fft->inverse(s, s);
    fft->rescale(s);
    x.resize(n);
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
    std::unique_ptr<RealFFT> fft;
    filter(*left, fft);
    if (right)
        filter(*right, fft);
    SliceGateTransformer::closeChannels(left, right, channels);
}
