/*
 * Checks the clipper in two parts: transformChannel shapes one channel around a threshold, and
 * transform with default settings merely scales both channels by a common factor.
 */
#include "DirectDft.h"
#include "SampleMath.h"
#include "SliceClipTransformer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(SliceClipTransformer, SoftClipsAboveTheKnee)
{
    // t = 31767 - 1000; above it the excess swings with a 2205-sample sine.
    SliceClipTransformer clip;
    clip.ceiling = 31767;
    clip.knee = 1000;
    clip.gain = 2.0;
    std::vector<double> x(2205, 32767.0);
    x[1] = 100.0;
    x[1103] = -32767.0;
    clip.transformChannel(x);
    // The sine is 0 at index 0, which leaves t times the gain, 61534: the channel step does not
    // hold its result within 16 bits.
    EXPECT_DOUBLE_EQ(x[0], 2.0 * 30767);
    EXPECT_DOUBLE_EQ(x[1], 200.0);
    const double s = std::sin(2 * M_PI * 551 / 2205.0);
    EXPECT_NEAR(x[551], 2.0 * (30767 + 1000 * s), 1e-9);
    const double s2 = std::sin(2 * M_PI * 1103 / 2205.0);
    EXPECT_NEAR(x[1103], -2.0 * (30767 + 1000 * s2), 1e-9);
}

TEST(SliceClipTransformer, WithoutPassesOnlyNormalises)
{
    std::vector<double> left = directdft::noise(2000, 3u), right = directdft::noise(2000, 4u, 30000.0);
    const std::vector<double> left0 = left, right0 = right;
    // One factor from the louder channel's peak scales both, which keeps their balance.
    const double k = 0.75 * 32767.0 / SampleMath::getPeak(&left0, &right0);
    SliceClipTransformer clip;
    clip.transform(&left, &right);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_NEAR(left[i], left0[i] * k, 1e-9);
        ASSERT_NEAR(right[i], right0[i] * k, 1e-9);
    }
}
