#include "SliceFFTWindowedTransformer.h"

#include "RealFFT.h"
#include "SliceClipTransformer.h"
#include "SliceFFTTransformer.h"
#include "SliceGateTransformer.h"
#include "SliceNormalizeTransformer.h"
#include "WorkerPool.h"

#include <algorithm>
#include <memory>

struct SliceFFTWindowedTransformer::Work {
    std::unique_ptr<RealFFT> fft;
    // Sums of the overlapping frames for the window now being filtered.
    std::vector<double> pending;
    std::vector<double> fadeInGains;
    std::vector<double> fadeOutGains;
    // One frame's mask: the gain of every bin below N/2, then the Nyquist
    // bin's, and the bin where the resonance sits (-1 for none).
    std::vector<double> gains;
    long resonanceBin = -1;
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

void SliceFFTWindowedTransformer::frameMask(long k, long m, long frames, Work& work) const
{
    const long h = windowLength / 2;
    const double c = static_cast<double>(lfoPeriods) / static_cast<double>(frames);
    const double q = ((1.0 - sweepDepth) + sweepDepth * sweep(static_cast<double>(k), static_cast<double>(m))) *
                     ((1.0 - lfoDepth) + lfoDepth * lfo(curves::TWO_PI * c * static_cast<double>(k)));
    const double lo = q * lowEdge, sl = q * lowSlope, hi = q * highEdge, sh = q * highSlope;
    // Low pass and band stop boost where the mask first drops below 1, high
    // pass and band pass where it first opens.
    const bool edgeOpens = curveType == 1 || curveType == 2;
    const double wd = static_cast<double>(windowLength);
    work.gains.resize(static_cast<size_t>(h) + 1);
    work.resonanceBin = -1;
    bool resonanceUsed = false;
    for (long j = 0; j < h; ++j) {
        const double g = curve(static_cast<double>(j) / wd, lo, sl, hi, sh);
        work.gains[static_cast<size_t>(j)] = g;
        if (resonance != 0.0 && !resonanceUsed && (edgeOpens ? g > 0.99 : g < 1.0)) {
            resonanceUsed = true;
            if (2 < j && j < h - 2)
                work.resonanceBin = j;
        }
    }
    work.gains[static_cast<size_t>(h)] = curve(0.5, lo, sl, hi, sh);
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
    if (!work.fft || work.fft->length() != windowLength)
        work.fft = std::make_unique<RealFFT>(windowLength);
    RealFFT& fft = *work.fft;
    double* s = fft.signal();
    double* bins = fft.bins();
    work.pending.assign(static_cast<size_t>(w), 0.0);
    double* pending = work.pending.data();
    const double wd = static_cast<double>(w);
    const double hd = static_cast<double>(h);
    work.fadeInGains.resize(static_cast<size_t>(h));
    work.fadeOutGains.resize(static_cast<size_t>(w));
    for (long j = 0; j < h; ++j)
        work.fadeInGains[static_cast<size_t>(j)] = fadeIn(static_cast<double>(j), 0.0, hd);
    for (long j = w - h; j < w; ++j)
        work.fadeOutGains[static_cast<size_t>(j)] = fadeOut(static_cast<double>(j), static_cast<double>(w - h), wd);
    const double scale = 1.0 / wd;

    for (long k = 0; k < frames; ++k) {
        const long o = k * hop;
        // The channel continues in silence past its end.
        const long have = std::max(0L, std::min(w, n - o));
        std::copy(x.data() + o, x.data() + o + have, s);
        std::fill(s + have, s + w, 0.0);
        fft.forwardBuffers();

        frameMask(k, m, frames, work);
        const double* g = work.gains.data();
        const long r = work.resonanceBin;
        // Bins below the resonance's are boosted after their weighting, the
        // others before it, each part on its own.
        bins[0] *= g[0];
        bins[1] = 0.0;
        for (long j = 1; j < h; ++j) {
            if (r >= 0 && j >= r - 2 && j <= r + 2)
                continue;
            bins[2 * j] *= g[j];
            bins[2 * j + 1] *= g[j];
        }
        if (r >= 0) {
            for (long t = -2; t <= 2; ++t) {
                const long j = r + t;
                const double boost = 1.0 + resonance / static_cast<double>(t * t + 1);
                for (long part = 0; part < 2; ++part) {
                    double& v = bins[2 * j + part];
                    v = t < 0 ? (v * g[j]) * boost : (v * boost) * g[j];
                }
            }
        }
        bins[2 * h] *= g[h];
        bins[2 * h + 1] = 0.0;
        fft.inverseBuffers();

        for (long j = 0; j < w; ++j) {
            double y = s[j] * scale;
            if (k > 0 && j < h)
                y *= work.fadeInGains[static_cast<size_t>(j)];
            else if (k < m && j >= w - h)
                y *= work.fadeOutGains[static_cast<size_t>(j)];
            pending[j] += y;
        }
        // The first hop of this window gets nothing from later frames.
        const long done = std::min(hop, std::max(0L, n - o));
        std::copy(pending, pending + done, x.data() + o);
        std::copy(pending + hop, pending + w, pending);
        std::fill(pending + (w - hop), pending + w, 0.0);
    }
    // The last frame's second half, then silence past its end.
    const long o = frames * hop;
    const long rest = std::min(w - hop, std::max(0L, n - o));
    std::copy(pending, pending + rest, x.data() + o);
    if (o + rest < n)
        std::fill(x.data() + o + rest, x.data() + n, 0.0);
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
    forEachChannel(left, right, [this](std::vector<double>& x, size_t) {
        Work work;
        filter(x, work);
    });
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
