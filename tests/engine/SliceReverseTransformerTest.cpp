/*
 * Checks that each channel is reversed over its own length, even when the two differ, and that a
 * null right channel or an empty left one is accepted.
 */
#include "SliceReverseTransformer.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SliceReverseTransformer, ReversesEachChannel)
{
    std::vector<double> left = {1, 2, 3}, right = {4, 5, 6, 7}, mono = {1, 2}, empty;
    SliceReverseTransformer r;
    r.transform(&left, &right);
    EXPECT_EQ(left, (std::vector<double>{3, 2, 1}));
    EXPECT_EQ(right, (std::vector<double>{7, 6, 5, 4}));
    r.transform(&mono, nullptr);
    EXPECT_EQ(mono, (std::vector<double>{2, 1}));
    r.transform(&empty, nullptr);
    EXPECT_TRUE(empty.empty());
}
