/*
 * Checks that samples are replaced by the mean of their block and that the last block is lost even
 * when complete. For 8 samples and block 2 the length left is 7 / 2 in whole blocks, 3·2 = 6.
 * Block sizes of 0 or above the channel length change nothing.
 */
#include "SliceDownSampleTransformer.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SliceDownSampleTransformer, BlockMeansAndDroppedLastBlock)
{
    const std::vector<double> odd = {1, 3, 5, 7, 9, 11, 13, 15};
    const struct { unsigned block; std::vector<double> in, out; } cases[] = {
        {2, odd, {2, 2, 6, 6, 10, 10}},
        {1, odd, {1, 3, 5, 7, 9, 11, 13}},
        {4, odd, {4, 4, 4, 4}},
        {3, odd, {3, 3, 3, 9, 9, 9}},       // the incomplete block 13, 15 goes
        {8, odd, {}},                       // exactly one block
        {9, odd, odd},                      // a block longer than the channel
        {0, odd, odd},
        {2, {}, {}},
    };
    for (const auto& c : cases) {
        SliceDownSampleTransformer d;
        d.blockSize = c.block;
        std::vector<double> left = c.in, right = c.in;
        d.transform(&left, &right);
        EXPECT_EQ(left, c.out) << "block " << c.block;
        EXPECT_EQ(right, c.out) << "block " << c.block;
    }
}
