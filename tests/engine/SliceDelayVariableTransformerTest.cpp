#include "SliceDelayVariableTransformer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

SliceDelayVariableTransformer flanger(unsigned maxDelay, double depth, int feedback)
{
    SliceDelayVariableTransformer f;
    f.maxDelay = maxDelay;
    f.depth = depth;
    f.feedback = feedback;
    f.gain = 1.0;
    f.lfoPeriods = 1.0;
    f.lfoType = 1;
    f.lfo = SliceDelayVariableTransformer::lfoFor(1);
    return f;
}

} // namespace

TEST(SliceDelayVariableTransformer, ImpulseEchoesAtTheFullDelayWithNoDepth)
{
    // Depth 0 holds every delay at M = 5: echoes every 5 samples, 0.9 times
    // the one before. A repeat adds 0.81 times the first run's result.
    const struct { int feedback; std::vector<std::pair<int, double>> want; } cases[] = {
        {0, {{70, 1.0}, {75, 0.9}, {80, 0.81}, {85, 0.729}, {71, 0.0}, {69, 0.0}}},
        {1, {{70, 1.0}, {75, 0.9 + 0.81}, {80, 0.81 + 0.81 * (0.9 + 0.81)}, {74, 0.0}}},
    };
    for (const auto& c : cases) {
        SliceDelayVariableTransformer f = flanger(5, 0.0, c.feedback);
        std::vector<double> x(200, 0.0);
        x[70] = 1.0;
        f.transformChannel(x);
        for (const auto& [i, v] : c.want)
            EXPECT_NEAR(x[i], v, 1e-12) << "feedback " << c.feedback << " sample " << i;
        EXPECT_EQ(f.delays.size(), 200u);
        EXPECT_EQ(f.delays[100], 5u);
    }
}

namespace {

// Full level for the first 50 samples of a 100-sample channel, half after:
// with M = 10 and full depth the delay steps from 10 to 5 at sample 50.
double stepLfo(double x)
{
    return x < M_PI / 4 + 49.5 * 2 * M_PI / 100 ? 1.0 : 0.5;
}

} // namespace

TEST(SliceDelayVariableTransformer, ChangeOfDelayAveragesOldAndNewTaps)
{
    SliceDelayVariableTransformer f = flanger(10, 1.0, 0);
    f.lfo = stepLfo;
    std::vector<double> x(100, 0.0);
    x[39] = 1.0;
    x[40] = 100.0;
    x[44] = 1000.0;
    x[45] = 10.0;
    f.transformChannel(x);
    EXPECT_EQ(f.delays[49], 10u);
    EXPECT_EQ(f.delays[50], 5u);
    EXPECT_EQ(f.changeMarks, (std::set<int>{49, -50}));
    // The last sample at delay 10 also takes its tap at the next delay, 5.
    EXPECT_NEAR(x[49], 0.45 * (1.0 + 1000.0), 1e-12);
    // The first sample at delay 5 also takes its tap at the previous delay, 10.
    EXPECT_NEAR(x[50], 0.45 * (10.0 + 100.0), 1e-12);
    // After the change, plain taps at the new delay.
    EXPECT_NEAR(x[55], 0.9 * x[50], 1e-12);
    EXPECT_NEAR(x[54], 0.9 * x[49], 1e-12);
}

TEST(SliceDelayVariableTransformer, TooShortChannelsAreLeftUnchanged)
{
    // One sample has nothing to echo; on a few samples the LFO moves the
    // delay so fast that a neighbour's tap would reach before the start.
    for (int n : {0, 1, 2, 5, 9}) {
        SliceDelayVariableTransformer f = flanger(256, 1.0, 3);
        std::vector<double> x(n, 3.0);
        f.transformChannel(x);
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(std::isfinite(x[i])) << n;
        if (n < 3) {
            EXPECT_EQ(x, std::vector<double>(n, 3.0)) << n;
        }
    }
}

TEST(SliceDelayVariableTransformer, LoudResultIsNormalisedAndStorageCleared)
{
    // Sample 200 gets 0.9 × 30000 added from sample 195: 57000, the peak.
    SliceDelayVariableTransformer f = flanger(5, 0.0, 0);
    std::vector<double> left(500, 0.0), right(300, 0.0);
    left[195] = 30000.0;
    left[200] = 30000.0;
    f.transform(&left, &right);
    EXPECT_NEAR(left[200], 32767.0, 1e-9);
    EXPECT_NEAR(left[195], 30000.0 * 32767.0 / 57000.0, 1e-9);
    EXPECT_NEAR(left[205], 0.9 * 32767.0, 1e-9);
    EXPECT_EQ(f.delays.size(), 300u) << "holds the last channel processed";
}

TEST(SliceDelayVariableTransformer, LfoForType)
{
    EXPECT_EQ(SliceDelayVariableTransformer::lfoFor(1), lfoTriangle);
    EXPECT_EQ(SliceDelayVariableTransformer::lfoFor(0), lfoSineSquared);
    EXPECT_EQ(SliceDelayVariableTransformer::lfoFor(4), lfoSineSquared);
}
