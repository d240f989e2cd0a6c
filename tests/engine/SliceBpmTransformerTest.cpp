/*
 * Checks how a loop is fitted to a tempo: beats and BPM give a length in samples, matchLength
 * moves a channel towards it by dropping or inserting single samples, and transform does this for
 * both channels and then fades the ends. The result only approaches the target, so the expected
 * sizes come from the spacing k and not from the target itself.
 */
#include "SliceBpmTransformer.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SliceBpmTransformer, LengthOfBeats)
{
    // At 44100 samples a second, 4 beats at 120 BPM last 2 s, 88200 samples. Fractions are cut: 7
    // beats at 110 BPM come to 168381.8 and give 168381. A tempo of 0 gives 0 instead of a
    // division by zero.
    const struct { int beats, bpm; unsigned length; } cases[] = {
        {4, 120, 88200}, {4, 110, 96218}, {32, 20, 4233600}, {4, 200, 52920}, {7, 110, 168381},
        {4, 0, 0}, {0, 120, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SliceBpmTransformer::lengthOfBeats(c.beats, c.bpm), c.length) << c.beats << " " << c.bpm;
}

TEST(SliceBpmTransformer, MatchLengthDropsOrInserts)
{
    std::vector<double> twelve, ten;
    for (int i = 0; i < 12; ++i)
        twelve.push_back(i);
    for (int i = 0; i < 10; ++i)
        ten.push_back(i);
    // The k values below fit length / |length - target| in whole numbers, plus one: 12 / 2 + 1 =
    // 7, 10 / 2 + 1 = 6, 10 / 9 + 1 = 2.
    const struct { std::vector<double> in; unsigned target; std::vector<double> out; } cases[] = {
        // k = 7: indices 0 and 7 go.
        {twelve, 10, {1, 2, 3, 4, 5, 6, 8, 9, 10, 11}},
        // k = 6: midpoints after indices 0 and 6.
        {ten, 12, {0, 0.5, 1, 2, 3, 4, 5, 6, 6.5, 7, 8, 9}},
        {ten, 10, ten},
        // A target below half the length gives k = 2 and halves it.
        {ten, 1, {1, 3, 5, 7, 9}},
        // Far above it every sample but the last gets a midpoint.
        {{0, 2, 4}, 100, {0, 1, 2, 3, 4}},
        {{5}, 100, {5}},
        {{5}, 0, {5}},
        {{}, 10, {}},
    };
    for (const auto& c : cases) {
        SliceBpmTransformer b;
        b.targetLength = c.target;
        std::vector<double> x = c.in;
        b.matchLength(x);
        EXPECT_EQ(x, c.out) << c.in.size() << " to " << c.target;
    }
}

TEST(SliceBpmTransformer, TransformMatchesBothChannelsThenGates)
{
    const size_t n = 1000;
    // On a constant signal the inserted midpoints equal their neighbours, so a departure from 100
    // comes from the fade alone.
    std::vector<double> left(n, 100.0), right(n, -100.0);
    SliceBpmTransformer b;
    b.channels = 2;
    b.targetLength = 1200;
    b.transform(&left, &right);
    // k = 6: 1000 + ceil(999 / 6) = 1167 samples.
    ASSERT_EQ(left.size(), 1167u);
    ASSERT_EQ(right.size(), 1167u);
    EXPECT_EQ(left[0], 0.0);
    EXPECT_EQ(right[0], 0.0);
    EXPECT_EQ(left[600], 100.0);
    EXPECT_DOUBLE_EQ(left[1166], 100.0 * (1.0 - (63.0 / 64) * (63.0 / 64)));
    EXPECT_DOUBLE_EQ(right[1166], -100.0 * (1.0 - (63.0 / 64) * (63.0 / 64)));

    std::vector<double> mono(n, 100.0);
    b.transform(&mono, nullptr);
    EXPECT_EQ(mono.size(), 1167u);
    EXPECT_DOUBLE_EQ(mono[1166], left[1166]);
}
