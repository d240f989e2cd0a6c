/*
 * Runs the bit crusher on one-sample channels of opposite sign, so that one table row checks both
 * the rounding to a step and its symmetry around zero.
 */
#include "SliceBitCrushTransformer.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SliceBitCrushTransformer, StepsPerLevelCount)
{
    // Steps: 32767 / levels rounded, 2184, 520, 128 and 32.
    const struct { double levels, in, out; } cases[] = {
        {15, 1000, 0}, {15, 2000, 2184}, {15, -2000, -2184}, {15, 32767, 32760},
        {63, 300, 520}, {63, 200, 0}, {63, 1000, 1040},
        {255, 100, 128}, {255, -200, -256}, {255, 63, 0},
        {1023, 40, 32}, {1023, 15, 0}, {1023, 100, 96},
        // Above full scale the product is clamped instead of wrapping.
        {15, 40000, 32767}, {15, -40000, -32768}, {1023, 33000, 32767},
    };
    for (const auto& c : cases) {
        SliceBitCrushTransformer b;
        b.levels = c.levels;
        std::vector<double> left = {c.in}, right = {-c.in};
        b.transform(&left, &right);
        EXPECT_EQ(left[0], c.out) << c.levels << " " << c.in;
        // The 16-bit limits are not mirror images: 40000 ends at 32767 but -40000 at -32768, so a
        // clamped row cannot be checked by negating it.
        if (c.out != 32767 && c.out != -32768) {
            EXPECT_EQ(right[0], -c.out) << c.levels << " " << c.in;
        }
    }
}
