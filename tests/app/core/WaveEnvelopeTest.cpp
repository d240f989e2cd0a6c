#include "WaveEnvelope.h"

#include <gtest/gtest.h>

#include <vector>

TEST(WaveEnvelope, TargetPointsPerSlice)
{
    EXPECT_EQ(WaveEnvelope::targetPoints(1), 28);
    EXPECT_EQ(WaveEnvelope::targetPoints(8), 227);
    EXPECT_EQ(WaveEnvelope::targetPoints(16), 455);
    EXPECT_EQ(WaveEnvelope::targetPoints(32), 910);
    EXPECT_EQ(WaveEnvelope::targetPoints(0), 0);
}

TEST(WaveEnvelope, StereoLoopOf441000FramesOver16Slices)
{
    // Target 455, step 969: the first point covers frames 0..969, point k the
    // 969 frames up to (k + 1) * 969, the last ends at frame 440,895.
    const size_t frames = 441000;
    std::vector<double> data(frames * 2, 0.0);
    for (size_t f = 0; f < frames; ++f)
        data[2 * f] = 32767.0 * static_cast<double>(f) / frames; // rising ramp on the left
    data[2 * 440950] = 32767.0; // after the last point: adds none
    data[2 * 0 + 1] = -40000.0; // past full scale counts as 1
    data[2 * 969 + 1] = 8000.0; // last frame of the first point
    data[2 * 970 + 1] = -16383.5; // first frame of the second

    std::vector<double> left, right;
    ASSERT_TRUE(WaveEnvelope::build(data, 2, 16, left, right));
    ASSERT_EQ(left.size(), 455u);
    ASSERT_EQ(right.size(), 455u);
    for (size_t k : {size_t(0), size_t(1), size_t(200), size_t(454)})
        EXPECT_DOUBLE_EQ(left[k], static_cast<double>((k + 1) * 969) / frames) << k;
    EXPECT_DOUBLE_EQ(left[454], 440895.0 / frames);
    EXPECT_DOUBLE_EQ(right[0], 1.0);
    EXPECT_DOUBLE_EQ(right[1], 0.5);
    EXPECT_DOUBLE_EQ(right[2], 0.0);
}

TEST(WaveEnvelope, MonoFillsOnlyTheLeftAndLeavesOutItsLastFrame)
{
    // 981 frames at one slice: target 28, step 35; frame 980 = 28 * 35 would
    // close a 28th point, but a mono walk stops before the last frame.
    std::vector<double> mono(981, 3276.7);
    std::vector<double> left, right{0.25, 0.5};
    ASSERT_TRUE(WaveEnvelope::build(mono, 1, 1, left, right));
    EXPECT_EQ(left.size(), 27u);
    EXPECT_DOUBLE_EQ(left[0], 0.1);
    EXPECT_EQ(right, (std::vector<double>{0.25, 0.5}));

    std::vector<double> stereo(981 * 2, 3276.7);
    ASSERT_TRUE(WaveEnvelope::build(stereo, 2, 1, left, right));
    EXPECT_EQ(left.size(), 28u);
    EXPECT_EQ(right.size(), 28u);
}

TEST(WaveEnvelope, TooShortOrOddLoopsKeepTheOldEnvelopes)
{
    const std::vector<double> oldLeft{0.1, 0.2}, oldRight{0.3};
    struct Case {
        size_t samples;
        int channels, cols;
    } cases[] = {
        {454 * 2, 2, 16}, // fewer frames than points: step 0
        {0, 2, 16},
        {10000, 2, 0},
        {9000, 3, 16},
        {9000, 0, 16},
    };
    for (const Case& c : cases) {
        std::vector<double> left = oldLeft, right = oldRight;
        EXPECT_FALSE(WaveEnvelope::build(std::vector<double>(c.samples, 1000.0), c.channels, c.cols, left, right))
            << c.samples << " samples, " << c.channels << " channels, " << c.cols << " slices";
        EXPECT_EQ(left, oldLeft);
        EXPECT_EQ(right, oldRight);
    }
}
