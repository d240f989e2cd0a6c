/*
 * Checks peak normalisation: one factor, level × 32767 over the largest absolute sample of both
 * channels, scales them all, and the level is held within 0 to 1.
 */
#include "SliceNormalizeTransformer.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SliceNormalizeTransformer, OneFactorForBothChannels)
{
    std::vector<double> left = {8000, -4000, 0}, right = {-16000, 1000, 2};
    SliceNormalizeTransformer n(0.5, 2);
    n.transform(&left, &right);
    // The right channel's -16000 sets the factor, so the left one peaks at only 8191.75 and keeps
    // its balance to the right.
    const double f = 32767 * 0.5 / 16000;
    EXPECT_EQ(left, (std::vector<double>{8000 * f, -4000 * f, 0}));
    EXPECT_EQ(right, (std::vector<double>{-16000 * f, 1000 * f, 2 * f}));
}

TEST(SliceNormalizeTransformer, MonoAndSilence)
{
    std::vector<double> mono = {-100, 50};
    SliceNormalizeTransformer(1.0, 1).transform(&mono, nullptr);
    EXPECT_EQ(mono, (std::vector<double>{-32767, 16383.5}));

    std::vector<double> left(4, 0.0), right(4, 0.0), empty;
    // With a peak of 0 the division has to be skipped, or the zeros would turn into NaN.
    SliceNormalizeTransformer(1.0, 2).transform(&left, &right);
    SliceNormalizeTransformer(1.0, 1).transform(&empty, nullptr);
    EXPECT_EQ(left, std::vector<double>(4, 0.0));
    EXPECT_EQ(right, std::vector<double>(4, 0.0));
    EXPECT_TRUE(empty.empty());
}

TEST(SliceNormalizeTransformer, LevelOutsideRangeIsBroughtIn)
{
    EXPECT_EQ(SliceNormalizeTransformer(1.5, 2).level, 1.0);
    EXPECT_EQ(SliceNormalizeTransformer(-0.5, 2).level, 0.0);
    EXPECT_EQ(SliceNormalizeTransformer(0.25, 1).level, 0.25);
    EXPECT_EQ(SliceNormalizeTransformer(0.25, 1).channels, 1);
}
