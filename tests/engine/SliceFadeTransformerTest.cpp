/*
 * Checks a logarithmic fade over the first samples of a channel (direction 0) or the last ones
 * (direction 1). At distance i from the silent end the gain is log(1 + i × (base - 1) / length) /
 * log(base), which starts at 0 and stays just under 1 within the fade.
 */
#include "SliceFadeTransformer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
SliceFadeTransformer makeFade(unsigned length, int direction, double base)
{
    SliceFadeTransformer f;
    f.length = length;
    f.direction = direction;
    f.base = base;
    return f;
}
} // namespace

TEST(SliceFadeTransformer, FadeInCurve)
{
    std::vector<double> left(4000, 1000.0), right(4000, -1000.0);
    SliceFadeTransformer f = makeFade(3000, 0, 10.0);
    f.transform(&left, &right);
    EXPECT_EQ(left[0], 0.0);
    EXPECT_DOUBLE_EQ(left[1500], 1000.0 * std::log10(5.5));
    EXPECT_DOUBLE_EQ(right[1500], -1000.0 * std::log10(5.5));
    EXPECT_LT(left[2999], 1000.0);
    // The fade covers indices 0 to 2999, where the gain is log10(9.997); from here on samples are
    // untouched.
    EXPECT_EQ(left[3000], 1000.0);
    EXPECT_EQ(left[3999], 1000.0);
}

TEST(SliceFadeTransformer, FadeOutMirrorsFadeIn)
{
    std::vector<double> x(4000, 1000.0);
    SliceFadeTransformer f = makeFade(3000, 1, 3.0);
    f.transform(&x, nullptr);
    EXPECT_EQ(x[3999], 0.0);
    EXPECT_DOUBLE_EQ(x[3999 - 1500], 1000.0 * std::log10(1.0 + 1500 * 2.0 / 3000) / std::log10(3.0));
    EXPECT_EQ(x[999], 1000.0);
    EXPECT_EQ(x[0], 1000.0);
}

TEST(SliceFadeTransformer, LengthZeroOrBeyondTheSlice)
{
    std::vector<double> x(10, 7.0);
    SliceFadeTransformer none = makeFade(0, 1, 10.0);
    none.transform(&x, &x);
    EXPECT_EQ(x, std::vector<double>(10, 7.0));

    // A fade longer than the slice only reaches part of the way up.
    std::vector<double> y(10, 1.0), empty;
    SliceFadeTransformer longer = makeFade(100, 0, 10.0);
    longer.transform(&y, &empty);
    // The gain at the last sample is log10(1.81), about 0.26.
    EXPECT_DOUBLE_EQ(y[9], std::log10(1.0 + 9 * 9.0 / 100));
    EXPECT_TRUE(empty.empty());
}
