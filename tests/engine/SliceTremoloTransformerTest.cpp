#include "SliceTremoloTransformer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
SliceTremoloTransformer makeTremolo(double depth, LfoFunction wave, double leftPhase)
{
    SliceTremoloTransformer t;
    t.depth = depth;
    t.periods = 1;
    t.wave = wave;
    t.leftPhase = leftPhase;
    return t;
}
} // namespace

TEST(SliceTremoloTransformer, DepthZeroChangesNothing)
{
    std::vector<double> left(100, 500.0), right(100, -500.0);
    SliceTremoloTransformer t = makeTremolo(0.0, lfoSine, 0.5);
    t.transform(&left, &right);
    EXPECT_EQ(left, std::vector<double>(100, 500.0));
    EXPECT_EQ(right, std::vector<double>(100, -500.0));
}

TEST(SliceTremoloTransformer, FullDepthAndPanModes)
{
    const size_t n = 400;
    {
        std::vector<double> left(n, 1000.0), right(n, 1000.0);
        SliceTremoloTransformer t = makeTremolo(1.0, lfoSineSquared, 0.0);
        t.transform(&left, &right);
        EXPECT_EQ(left[0], 0.0);
        EXPECT_EQ(right[0], 0.0);
        EXPECT_DOUBLE_EQ(left[100], 1000.0);
    }
    {
        // Half a cycle apart: at a quarter of the slice the right channel is
        // at the top of the sine and the left one at its bottom.
        std::vector<double> left(n, 1000.0), right(n, 1000.0);
        SliceTremoloTransformer t = makeTremolo(1.0, lfoSine, 0.5);
        t.transform(&left, &right);
        EXPECT_DOUBLE_EQ(right[100], 1000.0);
        EXPECT_NEAR(left[100], 0.0, 1e-9);
    }
    {
        // The squared sine repeats every half cycle, so both channels agree.
        std::vector<double> left(n, 1000.0), right(n, 1000.0);
        SliceTremoloTransformer t = makeTremolo(1.0, lfoSineSquared, 0.5);
        t.transform(&left, &right);
        for (size_t i = 0; i < n; ++i)
            EXPECT_NEAR(left[i], right[i], 1e-9) << i;
    }
}
