/*
 * Checks the distortion first as a bare curve on single samples, then as the whole chain, where
 * each pass normalises over both channels, filters and shapes. The helper builds a transformer
 * with the filter held open, so the expected output follows from the peak and the cubic curve
 * alone.
 */
#include "DirectDft.h"
#include "SampleMath.h"
#include "SliceDistortTransformer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

SliceDistortTransformer distortion(double drive, double postGain, double threshold, unsigned passes)
{
    SliceDistortTransformer d;
    d.drive = drive;
    d.postGain = postGain;
    d.threshold = threshold;
    d.passes = passes;
    d.filterEdge = 0.5;
    d.filterSlope = 0.0;
    return d;
}

} // namespace

TEST(SliceDistortTransformer, CubicSoftClipOfTheDrivenSamplePlusThree)
{
    const double u = 10000.0 / 30000.0;
    // The 3 is added before the drive: 2·(4997 + 3) = 10000 gives the same u as 9997 at drive 1,
    // and drive 0 leaves exactly 0. From u = 1 on, the curve stays at 1 - 1/3 = 2/3, so 40000
    // gives 20000 for T = 30000.
    const struct { double drive, gain, t, in, out; } cases[] = {
        {1.0, 1.0, 30000, 9997, (u - u * u * u / 3) * 30000},
        {2.0, 1.0, 30000, 4997, (u - u * u * u / 3) * 30000},
        {1.0, 1.0, 30000, -3, 0.0},
        {1.0, 1.0, 30000, 40000, 20000},
        {1.0, 1.0, 30000, -40000, -20000},
        {1.0, 5.0, 30000, 40000, 32767},    // (2/3)·T·G capped at full scale
        {1.0, 5.0, 30000, -40000, -32767},
        {1.0, 5.0, 30000, 28000, 32767},    // inside the knee but clamped
        {1.0, 1.0, 0, 1234, 0},             // T = 0 silences
        {0.0, 1.0, 30000, 20000, 0},        // no drive silences
    };
    for (const auto& c : cases) {
        std::vector<double> x{c.in};
        distortion(c.drive, c.gain, c.t, 1).transformChannel(x);
        EXPECT_NEAR(x[0], c.out, 1e-9) << "drive " << c.drive << " gain " << c.gain << " in " << c.in;
    }
}

TEST(SliceDistortTransformer, PassesNormaliseFilterAndClip)
{
    const std::vector<double> left0 = directdft::noise(3000, 1u, 3000.0), right0 = directdft::noise(3000, 2u, 1000.0);
    // No passes: untouched.
    std::vector<double> left = left0, right = right0;
    distortion(1.0, 1.0, 20000, 0).transform(&left, &right);
    EXPECT_EQ(left, left0);
    EXPECT_EQ(right, right0);

    // One pass with an open filter: normalised to full scale, then shaped.
    left = left0;
    right = right0;
    // T lies above full scale, so after normalising u is at most 32770 / 40000 = 0.82 and every
    // sample stays on the cubic part.
    distortion(1.0, 1.0, 40000, 1).transform(&left, &right);
    const double k = 32767.0 / SampleMath::getPeak(&left0, &right0);
    for (int i = 64; i < 3000 - 64; ++i) {
        const double u = (left0[i] * k + 3) / 40000.0;
        ASSERT_NEAR(left[i], (u - u * u * u / 3) * 40000.0, 1e-6) << i;
    }

    // A mono loop is distorted too.
    std::vector<double> mono = left0;
    distortion(1.0, 1.0, 20000, 2).transform(&mono, nullptr);
    EXPECT_NE(mono, left0);
    // Not-a-number fails this comparison too, so the bound also catches a broken sample.
    for (double v : mono)
        ASSERT_LE(std::fabs(v), 32767.0);
}
