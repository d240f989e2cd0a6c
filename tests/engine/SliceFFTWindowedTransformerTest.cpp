/*
 * Checks a filter that cuts a channel into overlapping 1024-sample frames, weights each frame's
 * spectrum by a mask and crossfades the results together. The reference handles one frame at a
 * time, and the tests build on it: a single frame, the resonance at the mask's edge, overlapping
 * frames with a flat and a modulated mask, and short channels. transformChannel does the filtering
 * alone; transform also scales to a common peak and gates the ends.
 */
#include "DirectDft.h"
#include "SampleMath.h"
#include "SliceFFTTransformer.h"
#include "SliceFFTWindowedTransformer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Frame length and the distance between frame starts, in samples. H is also the index of a frame's
// Nyquist bin.
const int W = 1024, H = 512;

SliceFFTWindowedTransformer lowPass(double edge, double slope, double resonance)
{
    // Sweep 2 and LFO 6 select the flat curves and both depths are 0, so the mask is the same for
    // each frame.
    return SliceFFTWindowedTransformer(0, 2, 6, 0.0, 0.0, edge, slope, 0.0, 0.0, resonance, 0, 2);
}

// One frame by the textbook: bins weighted by the mask, with five bins
// around the mask's edge raised by 1 + r / (t² + 1).
std::vector<double> referenceFrame(const std::vector<double>& frame, FilterCurve curve, double lo, double sl, double hi,
                                   double sh, double resonance, bool edgeOpens)
{
    directdft::Spectrum s = directdft::forward(frame, W);
    int edge = -1;
    for (int j = 0; j < H; ++j) {
        const double g = curve(static_cast<double>(j) / W, lo, sl, hi, sh);
        // A mask that starts closed (high pass, band pass) has its edge at the first bin with a
        // gain above 0.99; one that starts open (low pass, band stop) at the first bin below 1. A
        // band stop therefore resonates at its lower edge only. If no bin qualifies, edge stays -1
        // and nothing is raised.
        if (edge < 0 && (edgeOpens ? g > 0.99 : g < 1.0))
            edge = j;
        s.re[j] *= g;
        s.im[j] *= g;
    }
    // The loop ends at bin 511, so the Nyquist bin is weighted here. For real input its imaginary
    // part is zero and needs no scaling.
    s.re[H] *= curve(0.5, lo, sl, hi, sh);
    // The edge must lie in 3 to 509, which keeps the five raised bins within 1 to 511, clear of
    // the bins at 0 and Nyquist. Otherwise the resonance is dropped altogether, not cut short.
    if (resonance != 0.0 && edge > 2 && edge < H - 2) {
        for (int t = -2; t <= 2; ++t) {
            s.re[edge + t] *= 1.0 + resonance / (t * t + 1);
            s.im[edge + t] *= 1.0 + resonance / (t * t + 1);
        }
    }
    return directdft::inverse(s);
}

} // namespace

TEST(SliceFFTWindowedTransformer, OneFrameMatchesTheTextbookMaskAndResonance)
{
    // 1024 samples make exactly one frame, with no fades.
    const std::vector<double> x0 = directdft::noise(W, 77u);
    const struct { int type; double lo, sl, hi, sh, resonance; } cases[] = {
        {0, 0, 0, 0.1, 0.05, 0},
        {0, 0, 0, 0.1, 0.05, 20},
        {1, 0.2, 0.05, 0, 0, 5},
        {2, 0.1, 0.02, 0.3, 0.05, 3},
        {3, 0.1, 0.02, 0.3, 0.05, 10},
    };
    for (const auto& c : cases) {
        SliceFFTWindowedTransformer filter(c.type, 2, 6, c.lo, c.sl, c.hi, c.sh, 0, 0, c.resonance, 0, 2);
        std::vector<double> x = x0;
        // No scaling or closing gate runs in this call, so the frame can be compared from its
        // first sample to its last.
        filter.transformChannel(x);
        const std::vector<double> want = referenceFrame(x0, SliceFFTTransformer::curveFor(c.type), c.lo, c.sl, c.hi,
                                                        c.sh, c.resonance, c.type == 1 || c.type == 2);
        ASSERT_EQ(x.size(), x0.size());
        for (int i = 0; i < W; ++i)
            ASSERT_NEAR(x[i], want[i], 1e-6) << "type " << c.type << " resonance " << c.resonance << " sample " << i;
    }
}

TEST(SliceFFTWindowedTransformer, ResonanceRaisesFiveBinsAroundTheEdge)
{
    // A low pass at 0.1 keeps bins up to 102 whole; bin 103 is the edge.
    // Resonance 20 raises it 21 times, its neighbours 11 and two away 5.
    const struct { int bin; double boost; } cases[] = {{99, 1}, {101, 5}, {102, 11}, {103, 21}, {104, 11}, {105, 5}, {106, 1}};
    SliceFFTWindowedTransformer filter = lowPass(0.1, 0.01, 20.0);
    for (const auto& c : cases) {
        std::vector<double> x(W);
        // A whole number of cycles fits the frame, so the tone occupies a single bin and must come
        // back as the same cosine, scaled by that bin's gain.
        for (int i = 0; i < W; ++i)
            x[i] = 100.0 * std::cos(2 * M_PI * c.bin * i / W);
        const double gain = c.boost * lowPassCurve(double(c.bin) / W, 0, 0, 0.1, 0.01);
        std::vector<double> y = x;
        filter.transformChannel(y);
        for (int i = 0; i < W; ++i)
            ASSERT_NEAR(y[i], gain * x[i], 1e-8) << "bin " << c.bin << " sample " << i;
    }
}

TEST(SliceFFTWindowedTransformer, FlatMaskRebuildsTheSignalFromOverlappingFrames)
{
    // 10000 samples: m = 17, 18 frames; samples from 17 × 512 + 1024 = 9728
    // on lie past the last frame and come out silent.
    const int n = 10000;
    const std::vector<double> x0 = directdft::noise(n, 5u);
    // A band pass from 0 to 0.5 with zero slopes passes everything, which leaves just the framing
    // and the crossfades to be tested.
    SliceFFTWindowedTransformer filter(2, 2, 6, 0.0, 0.0, 0.5, 0.0, 0.0, 0.0, 0.0, 0, 2);
    std::vector<double> x = x0;
    filter.transformChannel(x);
    ASSERT_EQ(x.size(), x0.size());
    for (int i = 0; i < 9728; ++i)
        ASSERT_NEAR(x[i], x0[i], 1e-7) << i;
    for (int i = 9728; i < n; ++i)
        ASSERT_EQ(x[i], 0.0) << i;
}

TEST(SliceFFTWindowedTransformer, ModulatedFramesOverlapAndAdd)
{
    // Four frames (m = 3) whose edges move with a sweep and an LFO, against
    // textbook frames crossfaded by hand: (j/h)² in, 1 - (j/h)² out.
    const int n = 3000, m = 3, frames = 4;
    const std::vector<double> x0 = directdft::noise(n, 8u);
    const double lo = 0.05, sl = 0.02, hi = 0.2, sh = 0.05, sweepDepth = 0.5, lfoDepth = 0.4;
    const unsigned periods = 2;
    SliceFFTWindowedTransformer filter(2, 0, 1, lo, sl, hi, sh, sweepDepth, lfoDepth, 0.0, periods, 2);
    std::vector<double> x = x0;
    filter.transformChannel(x);

    std::vector<double> want(n + 2 * W, 0.0), padded = x0;
    padded.resize(n + 2 * W, 0.0);
    for (int k = 0; k < frames; ++k) {
        const double sweep = k == 0 ? 0.0 : (double(k) / m) * (double(k) / m);
        const double lfo = 0.5 * std::sin(2 * M_PI * double(periods) / frames * k) + 0.5;
        // Each depth blends between no modulation (factor 1) and the full curve. Frame 0 has sweep
        // 0 and LFO 0.5, so q = 0.5 × 0.8 = 0.4 and the upper edge moves from 0.2 to 0.08. Slopes
        // scale along with the edges.
        const double q = ((1 - sweepDepth) + sweepDepth * sweep) * ((1 - lfoDepth) + lfoDepth * lfo);
        const std::vector<double> frame(padded.begin() + k * H, padded.begin() + k * H + W);
        const std::vector<double> y = referenceFrame(frame, bandPassCurve, q * lo, q * sl, q * hi, q * sh, 0.0, true);
        for (int j = 0; j < W; ++j) {
            // The first frame has no fade in and the last no fade out, as no neighbour overlaps
            // there. Elsewhere the two weights add up to 1: at j = 256 a frame enters with 0.25
            // while the one before it leaves with 0.75.
            double weight = 1.0;
            if (k > 0 && j < H)
                weight = (double(j) / H) * (double(j) / H);
            else if (k < m && j >= H)
                weight = 1.0 - (double(j - H) / H) * (double(j - H) / H);
            want[k * H + j] += weight * y[j];
        }
    }
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR(x[i], want[i], 1e-6) << i;
}

TEST(SliceFFTWindowedTransformer, ShortChannelsComeOutSilentOrOneFrame)
{
    SliceFFTWindowedTransformer filter = lowPass(0.5, 0.0, 0.0);
    // The frame counts in these tests fit m = (n - 1024) / 512 truncated toward zero: 512 gives -1
    // and no frame, while 513 gives -511 / 512 = 0 and so one frame.
    for (int n : {0, 1, 300, 512}) {
        std::vector<double> x(n, 1000.0);
        filter.transformChannel(x);
        EXPECT_EQ(x, std::vector<double>(n, 0.0)) << n;
    }
    // 513 samples already make one frame.
    const std::vector<double> x0 = directdft::noise(513, 2u);
    std::vector<double> x = x0;
    filter.transformChannel(x);
    for (int i = 0; i < 513; ++i)
        ASSERT_NEAR(x[i], x0[i], 1e-7) << i;
}

TEST(SliceFFTWindowedTransformer, TransformNormalisesFiltersAndClipStages)
{
    // Flat mask: the result is the input scaled to a common peak of 0.75 of
    // full scale, both channels by one factor, before the closing gate.
    const int n = 10000;
    std::vector<double> left0 = directdft::noise(n, 1u, 20000.0), right0 = directdft::noise(n, 2u, 5000.0);
    SliceFFTWindowedTransformer filter(2, 2, 6, 0.0, 0.0, 0.5, 0.0, 0.0, 0.0, 0.0, 0, 2);
    std::vector<double> left = left0, right = right0;
    filter.transform(&left, &right);
    // Scaling follows the filter, which silences everything from 9728 on, so a louder input sample
    // in that lost tail must not count towards the peak.
    std::vector<double> kept(left0.begin(), left0.begin() + 9728), keptRight(right0.begin(), right0.begin() + 9728);
    const double factor = 0.75 * 32767.0 / SampleMath::getPeak(&kept, &keptRight);
    // The gate's tail fade falls into the silent part, so only the head needs skipping.
    for (int i = 64; i < 9728; ++i) {
        ASSERT_NEAR(left[i], left0[i] * factor, 1e-6) << i;
        ASSERT_NEAR(right[i], right0[i] * factor, 1e-6) << i;
    }

    // A mono loop is filtered too.
    std::vector<double> mono = directdft::noise(4000, 3u);
    SliceFFTWindowedTransformer dark = lowPass(0.01, 0.01, 0.0);
    std::vector<double> before = mono;
    dark.transform(&mono, nullptr);
    EXPECT_NE(mono, before);
    EXPECT_NEAR(SampleMath::getPeak(&mono, nullptr), 0.75 * 32767.0, 1.0);
}

TEST(SliceFFTWindowedTransformer, ConstructorChoosesCurveSweepAndLfo)
{
    const SliceFFTWindowedTransformer a(3, 0, 4, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 7.0, 9, 2);
    EXPECT_EQ(a.curve, bandStopCurve);
    EXPECT_EQ(a.sweep, sweepIn);
    EXPECT_EQ(a.lfo, lfoTriangle);
    EXPECT_EQ(a.windowLength, 1024);
    EXPECT_EQ(a.lfoPeriods, 9u);
    const SliceFFTWindowedTransformer b(9, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(b.curve, lowPassCurve);
    EXPECT_EQ(b.sweep, sweepOut);
    EXPECT_EQ(b.lfo, lfoSampleAndHold);
    const SliceFFTWindowedTransformer c(1, 2, 6, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(c.curve, highPassCurve);
    EXPECT_EQ(c.sweep, sweepFlat);
    EXPECT_EQ(c.lfo, lfoFlat);
}
