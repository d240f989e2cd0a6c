#include "SliceFFTWindowedTransformer.h"

#include "RealFFT.h"
#include "SliceClipTransformer.h"
#include "SliceFFTTransformer.h"
#include "SliceGateTransformer.h"
#include "SliceNormalizeTransformer.h"

#include <algorithm>
#include <memory>

struct SliceFFTWindowedTransformer::Work {
    std::unique_ptr<RealFFT> fft;
    std::vector<double> spectrum;
    std::vector<double> out;
};

SliceFFTWindowedTransformer::SliceFFTWindowedTransformer(int curveType, int sweepType, int lfoType, double lowEdge,
                                                         double lowSlope, double highEdge, double highSlope,
                                                         double sweepDepth, double lfoDepth, double resonance,
                                                         unsigned lfoPeriods, int channels)
    : curveType(curveType), sweepType(sweepType), lfoType(lfoType), curve(SliceFFTTransformer::curveFor(curveType)),
      sweep(sweepFor(sweepType)), lfo(lfoByIndex(lfoType)), lowEdge(lowEdge), lowSlope(lowSlope), highEdge(highEdge),
      highSlope(highSlope), windowLength(1024), sweepDepth(sweepDepth), lfoDepth(lfoDepth), resonance(resonance),
      lfoPeriods(lfoPeriods), channels(channels)
{
}

SweepFunction SliceFFTWindowedTransformer::sweepFor(int sweepType)
{
    switch (sweepType) {
    case 0: return sweepIn;
    case 1: return sweepOut;
    default: return sweepFlat;
    }
}

void SliceFFTWindowedTransformer::filter(std::vector<double>& x, Work& work) const
{
    const long w = windowLength;
    if (!RealFFT::isValidLength(windowLength) || w < 4)
        return;
    const long h = w / 2;
    const long hop = w - h;
    const long n = static_cast<long>(x.size());
    // Truncates towards zero, so a channel shorter than a window still gets
    // one frame unless it is at most half a window long.
    const long m = (n - w) / hop;
    const long frames = m + 1;
    if (frames <= 0) {
        std::fill(x.begin(), x.end(), 0.0);
        return;
    }
    const long padded = 2 * w + hop * frames;
    if (!work.fft || work.fft->length() != windowLength)
        work.fft = std::make_unique<RealFFT>(windowLength);
    work.spectrum.assign(static_cast<size_t>(w), 0.0);
    work.out.assign(static_cast<size_t>(padded), 0.0);
    x.resize(static_cast<size_t>(padded), 0.0);

    RealFFT& fft = *work.fft;
    double* s = work.spectrum.data();
    double* out = work.out.data();
    const double c = static_cast<double>(lfoPeriods) / static_cast<double>(frames);
    // Low pass and band stop boost where the mask first drops below 1, high
    // pass and band pass where it first opens.
    const bool edgeOpens = curveType == 1 || curveType == 2;
    const double wd = static_cast<double>(w);
    const double hd = static_cast<double>(h);

    for (long k = 0; k < frames; ++k) {
        const long o = k * hop;
        fft.forward(s, x.data() + o);
        const double nyquist = s[h];
        const double q = ((1.0 - sweepDepth) + sweepDepth * sweep(static_cast<double>(k), static_cast<double>(m))) *
                         ((1.0 - lfoDepth) + lfoDepth * lfo(curves::TWO_PI * c * static_cast<double>(k)));
        const double lo = q * lowEdge, sl = q * lowSlope, hi = q * highEdge, sh = q * highSlope;
        bool resonanceUsed = false;
        for (long j = 0; j < h; ++j) {
            const double g = curve(static_cast<double>(j) / wd, lo, sl, hi, sh);
            if (resonance != 0.0 && !resonanceUsed && (edgeOpens ? g > 0.99 : g < 1.0)) {
                resonanceUsed = true;
                // Bins below j are boosted after their weighting, bins above before it.
                if (2 < j && j < h - 2) {
                    for (long t = -2; t <= 2; ++t) {
                        const double boost = 1.0 + resonance / static_cast<double>(t * t + 1);
                        s[j + t] *= boost;
                        s[h + j + t] *= boost;
                    }
                }
            }
            s[j] *= g;
            s[h + j] *= g;
        }
        s[h] = curve(0.5, lo, sl, hi, sh) * nyquist;
        fft.inverse(s, s);
        fft.rescale(s);
        for (long j = 0; j < w; ++j) {
            double y = s[j];
            if (k > 0 && j < h)
                y *= fadeIn(static_cast<double>(j), 0.0, hd);
            else if (k < m && j >= w - h)
                y *= fadeOut(static_cast<double>(j), static_cast<double>(w - h), wd);
            out[o + j] += y;
        }
    }
    // Samples past the last frame's end stay silent.
    std::copy(out, out + n, x.begin());
    x.resize(static_cast<size_t>(n));
}

void SliceFFTWindowedTransformer::transformChannel(std::vector<double>& x) const
{
    Work work;
    filter(x, work);
}

void SliceFFTWindowedTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    SliceNormalizeTransformer before(0.9, channels);
    before.transform(left, right);
    Work work;
    filter(*left, work);
    if (right)
        filter(*right, work);
    SliceClipTransformer clip;
    clip.ceiling = 31767.0;
    clip.knee = 1000.0;
    clip.gain = 1.0;
    clip.passes = 0;
    clip.filterEdge = 1.0;
    clip.filterSlope = 0.0;
    clip.channels = channels;
    clip.transform(left, right);
    SliceGateTransformer::closeChannels(left, right, channels);
}
