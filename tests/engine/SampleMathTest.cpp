/*
 * Exercises the stateless number helpers with literal inputs and exact expected results:
 * conversion to 16 bits, quantizing, padding size, peak, sign and the stereo split. The tests
 * share nothing, so they may run in any order. The peak test walks a not-a-number value through
 * short vectors, and the split test passes the same vectors in again to see how earlier contents
 * are treated.
 */
#include "SampleMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(SampleMath, ToShortRoundsHalfAwayFromZeroAndClamps)
{
    // Ties go away from zero, so 2.5 gives 3 and -2.5 gives -3. 32767.5 would round to 32768, one
    // past the 16-bit range, hence the cases on both sides of each limit.
    const struct { double in; int out; } cases[] = {
        {2.5, 3}, {-2.5, -3}, {0.49, 0}, {-0.5, -1}, {1.49, 1}, {0.5, 1},
        {32767.4, 32767}, {32767.49, 32767}, {32767.5, 32767}, {32767.6, 32767}, {1e9, 32767},
        {-32768.4, -32768}, {-32768.5, -32768}, {-32768.6, -32768}, {-1e9, -32768},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 32767},
        {-std::numeric_limits<double>::infinity(), -32768},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SampleMath::toShort(c.in), c.out) << "input " << c.in;
}

TEST(SampleMath, QuantizeStepsAndClamp)
{
    // The step is 32767 / 15 rounded, 2184, and the input goes to the nearest multiple: 1000 /
    // 2184 = 0.46 gives 0, 1100 / 2184 = 0.504 gives 2184.
    EXPECT_EQ(SampleMath::quantize(1000, 32767, 15), 0);
    EXPECT_EQ(SampleMath::quantize(1100, 32767, 15), 2184);
    EXPECT_EQ(SampleMath::quantize(-32768, 32767, 15), -32760);
    EXPECT_EQ(SampleMath::quantize(32767, 32767, 63), 32760);
    EXPECT_EQ(SampleMath::quantize(40, 32767, 1023), 32);
    // Above full scale the product would pass 16 bits; it is clamped, not wrapped.
    EXPECT_EQ(SampleMath::quantize(40000, 32767, 15), 32767);
    EXPECT_EQ(SampleMath::quantize(-40000, 32767, 15), -32768);
}

TEST(SampleMath, NextPowerOfTwoIsStrictlyGreater)
{
    // A power of two moves on to the next one: 4 gives 8, not 4.
    const struct { int in, out; } cases[] = {{1, 2}, {2, 4}, {3, 4}, {4, 8}, {1000, 1024}, {1024, 2048}, {4097, 8192}};
    for (const auto& c : cases)
        EXPECT_EQ(SampleMath::nextPowerOfTwo(c.in), c.out) << c.in;
}

TEST(SampleMath, PeakSignAndStereoSplit)
{
    std::vector<double> l{-3, 2}, r{1, -5}, empty;
    EXPECT_EQ(SampleMath::getPeak(&l, &r), 5);
    EXPECT_EQ(SampleMath::getPeak(&l, nullptr), 3);
    EXPECT_EQ(SampleMath::getPeak(&empty, nullptr), 0);
    // Not-a-number is passed over wherever it sits, two at a time or not.
    const double nan = std::nan("");
    for (size_t n = 1; n <= 5; ++n)
        for (size_t at = 0; at < n; ++at) {
            std::vector<double> v(n, -2.0);
            v[at] = nan;
            // With n = 1 the neighbour is the same element, so it must stay not-a-number and the
            // peak falls back to 0.
            v[(at + 1) % n] = n > 1 ? -7.5 : nan;
            EXPECT_EQ(SampleMath::getPeak(&v, nullptr), n > 1 ? 7.5 : 0.0) << at << " of " << n;
        }
    EXPECT_EQ(SampleMath::sign(-0.1), -1);
    EXPECT_EQ(SampleMath::sign(0.0), 0);
    EXPECT_EQ(SampleMath::sign(7), 1);

    std::vector<double> left, right;
    SampleMath::deinterleave({1, 2, 3, 4, 5}, left, right);
    EXPECT_EQ(left, (std::vector<double>{1, 3}));
    EXPECT_EQ(right, (std::vector<double>{2, 4}));
    // One sample makes no pair; the vectors still hold the earlier result, so this also shows they
    // are emptied.
    SampleMath::deinterleave({1}, left, right);
    EXPECT_TRUE(left.empty() && right.empty());

    std::vector<double> out{9, 9};
    // Channels of unequal length leave the output as it was.
    SampleMath::interleave({1, 3}, {2}, out);
    EXPECT_EQ(out, (std::vector<double>{9, 9}));
    SampleMath::interleave({1, 3}, {2, 4}, out);
    EXPECT_EQ(out, (std::vector<double>{1, 2, 3, 4}));
}
