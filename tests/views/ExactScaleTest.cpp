#include "ExactScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ExactScale, TruncatesTheExactProduct)
{
    struct Case {
        double a, b;
        int expected;
    } cases[] = {
        {0.95, 100, 94}, // the rounded double product is 95
        {0.95, 60, 56},
        {0.95, 150, 142},
        {0.9, 100, 90},
        {1.7777777777777777, 16, 28},
        {0.5, 4, 2},
        {-0.25, 8, -2},
        {0.95, -100, -94},
        {0.0, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(truncatedProduct(c.a, c.b), c.expected) << c.a << " x " << c.b;
    EXPECT_EQ(truncatedProduct(std::nan(""), 3), 0);
    EXPECT_EQ(truncatedProduct(std::numeric_limits<double>::infinity(), 1), std::numeric_limits<int>::max());
    EXPECT_EQ(truncatedProduct(-1e300, 1e10), std::numeric_limits<int>::min());
}

TEST(ExactScale, AgreesWithExtendedPrecisionForEverySmallSize)
{
    // A 53-bit factor times an integer below 2^11 fits the 64-bit mantissa of
    // x86 long double exactly, so that product truncated is the reference.
    static_assert(std::numeric_limits<long double>::digits >= 64, "needs x86 extended precision");
    for (double factor : {0.95, 0.9, 0.875, 1.7777777777777777, 0.3, 0.7}) {
        for (int n = 0; n < 2048; ++n) {
            const long long reference = static_cast<long long>(static_cast<long double>(factor) * n);
            ASSERT_EQ(truncatedProduct(factor, n), reference) << factor << " x " << n;
            ASSERT_EQ(truncatedProduct(factor, -n), -reference) << factor << " x " << -n;
        }
    }
}
