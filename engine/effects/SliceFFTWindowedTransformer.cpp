#include "SliceFFTWindowedTransformer.h"

#include "RealFFT.h"
#include "SliceClipTransformer.h"
#include "SliceFFTTransformer.h"
#include "SliceGateTransformer.h"
#include "SliceNormalizeTransformer.h"
#include "WorkerPool.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <memory>

namespace {

// Frames whose masks are worked out together before the channels use them.
constexpr long kBlockFrames = 64;

} // namespace

// The masks of a block of frames, shared by the channels: for each frame
// the gain of every bin below N/2, then the Nyquist bin's, and the bin
// where the resonance sits (-1 for none).
struct SliceFFTWindowedTransformer::Masks {
    long first = 0;
    long count = 0;
    std::vector<double> gains;
    std::vector<long> resonanceBins;
};

// What one channel carries from frame to frame.
struct SliceFFTWindowedTransformer::Channel {
    std::vector<double>* x;
    PooledFFT fft;
    // Sums of the overlapping frames over the window now being filtered.
    std::vector<double> pending;

    Channel(std::vector<double>* x, int windowLength)
        : x(x), fft(windowLength), pending(static_cast<size_t>(windowLength), 0.0)
    {
    }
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

void SliceFFTWindowedTransformer::frameMask(long k, long m, long frames, double* gains, long& resonanceBin) const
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
    resonanceBin = -1;
    bool resonanceUsed = false;
    for (long j = 0; j < h; ++j) {
        const double g = curve(static_cast<double>(j) / wd, lo, sl, hi, sh);
        gains[j] = g;
        if (resonance != 0.0 && !resonanceUsed && (edgeOpens ? g > 0.99 : g < 1.0)) {
            resonanceUsed = true;
            if (2 < j && j < h - 2)
                resonanceBin = j;
        }
    }
    gains[h] = curve(0.5, lo, sl, hi, sh);
}

void SliceFFTWindowedTransformer::filterFrame(Channel& channel, long k, long m, const double* g, long r,
                                              const double* fadeInGains, const double* fadeOutGains) const
{
    const long w = windowLength;
    const long h = w / 2;
    const long hop = w - h;
    std::vector<double>& x = *channel.x;
    const long n = static_cast<long>(x.size());
    RealFFT& fft = *channel.fft;
    double* s = fft.signal();
    double* bins = fft.bins();
    double* pending = channel.pending.data();

    const long o = k * hop;
    // The channel continues in silence past its end.
    const long have = std::max(0L, std::min(w, n - o));
    std::copy(x.data() + o, x.data() + o + have, s);
    std::fill(s + have, s + w, 0.0);
    fft.forwardBuffers();

    // Bins below the resonance's are boosted after their weighting, the
    // others before it, each part on its own.
    bins[0] *= g[0];
    bins[1] = 0.0;
    for (long j = 1; j < h; ++j) {
        if (r >= 0 && j >= r - 2 && j <= r + 2)
            continue;
#ifdef __SSE2__
        // A bin's real and imaginary parts in one register, both times its gain.
        _mm_storeu_pd(bins + 2 * j, _mm_mul_pd(_mm_loadu_pd(bins + 2 * j), _mm_set1_pd(g[j])));
#else
        bins[2 * j] *= g[j];
        bins[2 * j + 1] *= g[j];
#endif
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

    const double scale = 1.0 / static_cast<double>(w);
    for (long j = 0; j < w; ++j) {
        double y = s[j] * scale;
        if (k > 0 && j < h)
            y *= fadeInGains[j];
        else if (k < m && j >= w - h)
            y *= fadeOutGains[j];
        pending[j] += y;
    }
    // The first hop of this window gets nothing from later frames.
    const long done = std::min(hop, std::max(0L, n - o));
    std::copy(pending, pending + done, x.data() + o);
    std::copy(pending + hop, pending + w, pending);
    std::fill(pending + (w - hop), pending + w, 0.0);
}

void SliceFFTWindowedTransformer::filterChannels(std::vector<double>* const* xs, size_t count) const
{
    const long w = windowLength;
    if (!RealFFT::isValidLength(windowLength) || w < 4 || count == 0)
        return;
    const long h = w / 2;
    const long hop = w - h;
    const long n = static_cast<long>(xs[0]->size());
    // Truncates towards zero, so a channel shorter than a window still gets
    // one frame unless it is at most half a window long.
    const long m = (n - w) / hop;
    const long frames = m + 1;
    if (frames <= 0) {
        for (size_t c = 0; c < count; ++c)
            std::fill(xs[c]->begin(), xs[c]->end(), 0.0);
        return;
    }

    const double wd = static_cast<double>(w);
    const double hd = static_cast<double>(h);
    std::vector<double> fadeInGains(static_cast<size_t>(h));
    std::vector<double> fadeOutGains(static_cast<size_t>(w));
    for (long j = 0; j < h; ++j)
        fadeInGains[static_cast<size_t>(j)] = fadeIn(static_cast<double>(j), 0.0, hd);
    for (long j = w - h; j < w; ++j)
        fadeOutGains[static_cast<size_t>(j)] = fadeOut(static_cast<double>(j), static_cast<double>(w - h), wd);

    std::vector<std::unique_ptr<Channel>> channels;
    for (size_t c = 0; c < count; ++c)
        channels.push_back(std::make_unique<Channel>(xs[c], windowLength));

    // Long channels share out the masks of a block and then its frames, one
    // channel per thread; short ones (a slice among others on the pool) go
    // frame by frame on the calling thread.
    const bool spread = n >= static_cast<long>(kParallelChannelSamples);
    const size_t stride = static_cast<size_t>(h) + 1;
    Masks masks;
    masks.gains.resize(stride * static_cast<size_t>(std::min(kBlockFrames, frames)));
    masks.resonanceBins.resize(static_cast<size_t>(std::min(kBlockFrames, frames)));
    for (masks.first = 0; masks.first < frames; masks.first += kBlockFrames) {
        masks.count = std::min(kBlockFrames, frames - masks.first);
        const size_t parts = spread ? std::min<size_t>(WorkerPool::shared().concurrency(), 4) : 1;
        auto maskPart = [&](size_t part) {
            for (long f = static_cast<long>(part); f < masks.count; f += static_cast<long>(parts))
                frameMask(masks.first + f, m, frames, masks.gains.data() + stride * static_cast<size_t>(f),
                          masks.resonanceBins[static_cast<size_t>(f)]);
        };
        auto framesOf = [&](size_t c) {
            for (long f = 0; f < masks.count; ++f)
                filterFrame(*channels[c], masks.first + f, m, masks.gains.data() + stride * static_cast<size_t>(f),
                            masks.resonanceBins[static_cast<size_t>(f)], fadeInGains.data(), fadeOutGains.data());
        };
        if (spread) {
            WorkerPool::shared().run(parts, maskPart);
            WorkerPool::shared().run(count, framesOf);
        } else {
            maskPart(0);
            for (size_t c = 0; c < count; ++c)
                framesOf(c);
        }
    }

    // The last frame's second half, then silence past its end.
    const long o = frames * hop;
    const long rest = std::min(w - hop, std::max(0L, n - o));
    for (const auto& channel : channels) {
        std::vector<double>& x = *channel->x;
        std::copy(channel->pending.data(), channel->pending.data() + rest, x.data() + o);
        if (o + rest < n)
            std::fill(x.data() + o + rest, x.data() + n, 0.0);
    }
}

void SliceFFTWindowedTransformer::transformChannel(std::vector<double>& x) const
{
    std::vector<double>* xs[1] = {&x};
    filterChannels(xs, 1);
}

void SliceFFTWindowedTransformer::transform(std::vector<double>* left, std::vector<double>* right)
{
    SliceNormalizeTransformer before(0.9, channels);
    before.transform(left, right);
    // Channels of one length share their masks.
    if (right && right->size() == left->size()) {
        std::vector<double>* xs[2] = {left, right};
        filterChannels(xs, 2);
    } else {
        forEachChannel(left, right, [this](std::vector<double>& x, size_t) { transformChannel(x); });
    }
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
