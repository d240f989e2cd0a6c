/*
 * Checks a pitch shift that drops samples to go up and inserts midpoints to go down, following a
 * repeating pattern chosen by the size of the step, so a channel's length changes too.
 */
#include "SlicePitchTransformer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

TEST(SlicePitchTransformer, PatternsOnARamp)
{
    const std::vector<double> six = {1, 2, 3, 4, 5, 6};
    std::vector<double> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(i);
    // For 12 the pattern keeps one sample and acts on the next: 2 and 4 are dropped, while -12
    // keeps them and adds the midpoints 2.5 and 4.5 after them.
    const struct { int semitones; std::vector<double> in, out; } cases[] = {
        {12, six, {1, 3, 5, 6}},
        {-12, six, {1, 2, 2.5, 3, 4, 4.5, 5, 6}},
        {0, six, six},
        // The seven-semitone pattern is the only one that starts by acting.
        {7, ten, {1, 2, 4, 5, 7, 8, 9}},
        {-7, ten, {0, 0.5, 1, 2, 3, 3.5, 4, 5, 6, 6.5, 7, 8, 9}},
        // The last two samples stay whatever the pattern says.
        {12, {1, 2}, {1, 2}},
        {-12, {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SlicePitchTransformer p(c.semitones, 2);
        std::vector<double> left = c.in, right = c.in;
        p.transform(&left, &right);
        EXPECT_EQ(left, c.out) << c.semitones;
        EXPECT_EQ(right, c.out) << c.semitones;
    }
}

TEST(SlicePitchTransformer, PatternTable)
{
    SlicePitchTransformer p(3, 1);
    EXPECT_EQ(p.semitones, 3);
    EXPECT_EQ(p.channels, 1);
    ASSERT_EQ(p.patterns.size(), 13u);
    // Entry k keeps 12 of every 12 + k samples, in lowest terms: k = 8 gives 12 / 20 = 3 / 5.
    const unsigned lengths[] = {1, 13, 7, 5, 4, 17, 3, 19, 5, 7, 11, 23, 2};
    const unsigned kept[] = {1, 12, 6, 4, 3, 12, 2, 12, 3, 4, 6, 12, 1};
    for (size_t k = 0; k < 13; ++k) {
        EXPECT_EQ(p.patterns[k].second, lengths[k]) << k;
        unsigned ones = 0;
        for (unsigned i = 0; i < p.patterns[k].second; ++i)
            ones += p.patterns[k].first[i];
        EXPECT_EQ(ones, kept[k]) << k;
    }
}

TEST(SlicePitchTransformer, GuardAndRange)
{
    std::vector<double> one = {5}, empty;
    SlicePitchTransformer p(12, 1);
    // Fewer than two samples trip the guard, which writes a line and leaves the channel as it is.
    testing::internal::CaptureStderr();
    p.transform(&one, nullptr);
    p.transform(&empty, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "slicepitchtransformer: guard < 0\nslicepitchtransformer: guard < 0\n");
    EXPECT_EQ(one, std::vector<double>{5});
    EXPECT_TRUE(empty.empty());

    std::vector<double> x = {1, 2, 3};
    // The table ends at 12. Three samples get past the guard, so the lookup itself throws.
    SlicePitchTransformer beyond(13, 1);
    EXPECT_THROW(beyond.transform(&x, nullptr), std::out_of_range);
}
