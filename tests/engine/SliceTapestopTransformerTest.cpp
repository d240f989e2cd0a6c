#include "SliceTapestopTransformer.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SliceTapestopTransformer, SlowsARampDown)
{
    std::vector<double> left, right;
    for (int i = 0; i < 2800; ++i) {
        left.push_back(i);
        right.push_back(-i);
    }
    SliceTapestopTransformer t;
    t.transform(&left, &right);
    ASSERT_EQ(left.size(), 2800u);
    ASSERT_EQ(right.size(), 2800u);
    EXPECT_EQ(left.back(), 2579.0);
    EXPECT_EQ(right.back(), -2579.0);

    // Up to the 15th pair the samples pass through; then a midpoint between
    // input samples 28 and 29, and the next one 14 pairs later.
    for (int i = 0; i <= 28; ++i)
        EXPECT_EQ(left[i], i) << i;
    EXPECT_EQ(left[29], 28.5);
    EXPECT_EQ(left[30], 29.0);
    for (int i = 31; i < 57; ++i)
        EXPECT_EQ(left[i], i - 1) << i;
    EXPECT_EQ(left[57], 56.0);
    EXPECT_EQ(left[58], 56.5);
    EXPECT_EQ(left[59], 57.0);

    // The step falls by one every 50 pairs; by the end it is 3, so every
    // other pair gets a midpoint.
    const std::vector<double> tail(left.end() - 9, left.end());
    EXPECT_EQ(tail, (std::vector<double>{2572.5, 2573, 2574, 2575, 2576, 2576.5, 2577, 2578, 2579}));
}

TEST(SliceTapestopTransformer, ShortChannels)
{
    const struct { std::vector<double> in, out; } cases[] = {
        {{}, {}}, {{4}, {4}}, {{4, 5}, {}}, {{4, 5, 6}, {4, 5}}, {{4, 5, 6, 7, 8}, {4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        std::vector<double> x = c.in;
        SliceTapestopTransformer t;
        t.transform(&x, nullptr);
        EXPECT_EQ(x, c.out) << c.in.size();
    }
}
