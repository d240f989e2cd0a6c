/*
 * Checks an effect that splits a slice into equal parts and plays the first one repeatedly, then
 * gates 128 samples at each end. The inputs are mostly ramps, whose values equal their index up to
 * sign, so an output sample tells where it came from.
 */
#include "SliceRetriggerTransformer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<double> ramp(size_t n, double scale)
{
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = scale * static_cast<double>(i);
    return x;
}

SliceRetriggerTransformer makeRetrigger(unsigned repeats, int crossfade)
{
    SliceRetriggerTransformer r;
    r.repeats = repeats;
    r.crossfade = crossfade;
    r.channels = 2;
    return r;
}

double closingGateGain(size_t i, size_t n)
{
    // Needs n of at least 128, or n - 128 below wraps around; callers with shorter input must not
    // ask for a gain.
    if (i < 128)
        return (i / 128.0) * (i / 128.0);
    if (i >= n - 128) {
        const double t = static_cast<double>(i - (n - 128)) / 128.0;
        return 1.0 - t * t;
    }
    return 1.0;
}
} // namespace

TEST(SliceRetriggerTransformer, RepeatsWithCrossfades)
{
    const std::vector<double> in = ramp(20000, 1.0);
    std::vector<double> left = in, right = ramp(20000, -1.0);
    SliceRetriggerTransformer r = makeRetrigger(4, 1024);
    r.transform(&left, &right);
    ASSERT_EQ(left.size(), 20000u);
    ASSERT_EQ(right.size(), 20000u);

    // Each repeat: head fading in over the previous repeat's tail, then the body.
    auto expected = [&](size_t i) {
        const size_t j = i / 5000, t = i % 5000;
        double v = in[t];
        if (j > 0 && t < 1024) {
            const double w = (t / 1024.0) * (t / 1024.0);
            // The old material runs on past its end: at t = 0 the weight is 0 and in[5000] follows
            // in[4999] without a jump. At t = 512 the mix is 0.25 × in[512] + 0.75 × in[5512].
            v = w * in[t] + (1.0 - w) * in[5000 + t];
        }
        return v * closingGateGain(i, 20000);
    };
    for (size_t i : {0, 64, 200, 4999, 5000, 5001, 5512, 6023, 6024, 9999, 10500, 15000, 15700, 19871, 19999}) {
        EXPECT_DOUBLE_EQ(left[i], expected(i)) << i;
        EXPECT_DOUBLE_EQ(right[i], -expected(i)) << i;
    }
    EXPECT_EQ(left[5000], 5000.0);
    for (size_t i = 6024; i < 10000; ++i)
        ASSERT_EQ(left[i], in[i - 5000]) << i;
}

TEST(SliceRetriggerTransformer, DropsTheRemainder)
{
    // 20003 / 4 is 5000 in whole samples, so 3 are lost. Index 19000 lies in the fourth repeat and
    // reads 19000 - 15000 = 4000.
    std::vector<double> x = ramp(20003, 1.0);
    SliceRetriggerTransformer r = makeRetrigger(4, 1024);
    r.transform(&x, nullptr);
    EXPECT_EQ(x.size(), 20000u);
    EXPECT_EQ(x[19000], 4000.0);
}

// Too few repeats, repeats no longer than two crossfades, and inputs too
// short for the arithmetic: only the closing gate acts.
TEST(SliceRetriggerTransformer, UnchangedApartFromTheGate)
{
    // In the first case a repeat has 8000 / 4 = 2000 samples, just short of the two crossfades'
    // 2048.
    const struct { size_t n; unsigned repeats; int crossfade; } cases[] = {
        {8000, 4, 1024}, {8000, 1, 1024}, {8000, 0, 1024}, {100, 4, 1024}, {1, 4, 1024}, {0, 4, 1024},
    };
    for (const auto& c : cases) {
        std::vector<double> x(c.n, 300.0);
        SliceRetriggerTransformer r = makeRetrigger(c.repeats, c.crossfade);
        r.transform(&x, nullptr);
        ASSERT_EQ(x.size(), c.n);
        for (size_t i = 0; i < c.n; ++i) {
            const double want = c.n >= 128 ? 300.0 * closingGateGain(i, c.n) : 300.0;
            ASSERT_DOUBLE_EQ(x[i], want) << c.n << " " << c.repeats << " " << i;
        }
    }
}
