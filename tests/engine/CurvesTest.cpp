/*
 * Checks the fade, filter, sweep and LFO functions against known values, with arguments picked so
 * that the answers are short: halfway through a fade gives 0.25 or 0.75, and one width past a
 * filter edge gives exp(-1). The sample-and-hold LFO is compared with the C library's own
 * generator instead, first through the function that predicts a seed's first number and then
 * through the LFO itself. The tests share no fixture, but two of them reseed the process-wide
 * generator.
 */
#include "Curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

using namespace curves;

TEST(Curves, FadesAtTheirEdgesAndMidpoint)
{
    // With t the way through the range, fadeIn is t^2, fadeOut is 1 - t^2 and fadeOutConvex is (1
    // - t)^2. At t = 0.5 that gives 0.25, 0.75 and 0.25, so fadeIn and fadeOut add up to 1 but
    // fadeIn and fadeOutConvex do not.
    const struct { FadeFunction f; double x, start, end, want; } cases[] = {
        {fadeOut, 5, 0, 10, 0.75}, {fadeIn, 5, 0, 10, 0.25}, {fadeOutConvex, 5, 0, 10, 0.25},
        {fadeOut, 0, 0, 10, 1}, {fadeOut, -1, 0, 10, 1}, {fadeOut, 10, 0, 10, 0},
        {fadeIn, 0, 0, 10, 0}, {fadeIn, 10, 0, 10, 1}, {fadeIn, 64, 0, 128, 0.25}, {fadeIn, 200, 0, 128, 1},
        {fadeOutConvex, 0, 0, 10, 1}, {fadeOutConvex, 10, 0, 10, 0},
        // Start is tested before end: an empty range reads as "before start".
        {fadeOut, 3, 3, 3, 1}, {fadeIn, 3, 3, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.f(c.x, c.start, c.end), c.want) << c.x << " in " << c.start << ".." << c.end;
}

TEST(Curves, FilterMasks)
{
    EXPECT_DOUBLE_EQ(lowPassCurve(0.5, 0, 0, 0.25, 0.25), 0.36787944117144233);
    EXPECT_DOUBLE_EQ(lowPassCurve(0.25, 0, 0, 0.25, 0.25), 1);
    EXPECT_DOUBLE_EQ(highPassCurve(0.0, 0.25, 0.25, 0, 0), std::exp(-1.0));
    EXPECT_DOUBLE_EQ(highPassCurve(0.3, 0.25, 0.25, 0, 0), 1);
    EXPECT_DOUBLE_EQ(bandPassCurve(0.2, 0.1, 0.1, 0.3, 0.1), 1);
    // The upper edge is 0.3 with width 0.1, so 0.4 lies one width outside and gives exp(-1).
    EXPECT_DOUBLE_EQ(bandPassCurve(0.4, 0.1, 0.1, 0.3, 0.1), std::exp(-1.0));
    EXPECT_DOUBLE_EQ(bandPassCurve(0.0, 0.1, 0.1, 0.3, 0.1), std::exp(-1.0));
    // A NaN position has to pass at full level, not spread NaN into the result.
    EXPECT_DOUBLE_EQ(bandPassCurve(std::nan(""), 0.1, 0.1, 0.3, 0.1), 1);

    // The ramps lie inside the stopped band: 0.1875 is halfway from 0.125 to 0.25 and 0.4375
    // halfway from 0.375 to 0.5, both giving 0.25. The band edges themselves still pass at 1.
    const struct { double x, want; } stops[] = {{0.1875, 0.25}, {0.3, 0}, {0.4375, 0.25}, {0.1, 1}, {0.5, 1},
                                                {0.125, 1}, {0.6, 1}};
    for (const auto& c : stops)
        EXPECT_DOUBLE_EQ(bandStopCurve(c.x, 0.125, 0.125, 0.5, 0.125), c.want) << c.x;
}

TEST(Curves, Sweeps)
{
    EXPECT_DOUBLE_EQ(sweepIn(0.25, 0.5), 0.25);
    EXPECT_DOUBLE_EQ(sweepIn(-1, 0.5), 0);
    EXPECT_DOUBLE_EQ(sweepIn(0.6, 0.5), 1);
    // A sweep of zero length counts as finished at any position, even a negative one, where a
    // division by the length would fail.
    for (double x : {-1.0, 0.0, 0.3, 7.0})
        EXPECT_DOUBLE_EQ(sweepIn(x, 0), 1) << x;
    EXPECT_DOUBLE_EQ(sweepOut(0, 0.5), 1);
    EXPECT_DOUBLE_EQ(sweepOut(0.5, 0.5), 0);
    EXPECT_DOUBLE_EQ(sweepFlat(0.3, 0.5), 1);
}

TEST(Curves, LfoShapes)
{
    EXPECT_DOUBLE_EQ(lfoFlat(2.0), 1);
    EXPECT_NEAR(lfoSineSquared(HALF_PI), 1, 1e-15);
    EXPECT_NEAR(lfoSineSquared(PI), 0, 1e-15);
    EXPECT_NEAR(lfoSine(3 * HALF_PI), 0, 1e-15);
    EXPECT_NEAR(lfoSine(0), 0.5, 1e-15);

    EXPECT_DOUBLE_EQ(lfoSawtooth(PI), 0.5);
    EXPECT_DOUBLE_EQ(lfoSawtooth(0), 0);
    // The sawtooth falls back to 0 steeply but without a jump: it still follows x / 2pi at 0.9 of
    // the period, yet is almost 0 just before the end.
    EXPECT_LT(lfoSawtooth(TWO_PI - 1e-6), 1e-3);
    EXPECT_NEAR(lfoSawtooth(0.9 * TWO_PI), 0.9, 1e-12);
    EXPECT_NEAR(lfoSawtooth(2.5 * TWO_PI), 0.5, 1e-12);

    EXPECT_DOUBLE_EQ(lfoSquare(HALF_PI), 1);
    EXPECT_DOUBLE_EQ(lfoSquare(3 * HALF_PI), 0);
    // The square's edges are ramps too, so these points near 0 and pi land between the two levels.
    EXPECT_NEAR(lfoSquare(0.025 * PI), 0.25, 1e-12);
    EXPECT_NEAR(lfoSquare(0.975 * PI), 0.75, 1e-12);

    EXPECT_DOUBLE_EQ(lfoTriangle(HALF_PI), 1);
    EXPECT_DOUBLE_EQ(lfoTriangle(PI / 4), 0.5);
    EXPECT_DOUBLE_EQ(lfoTriangle(0), 0);
    EXPECT_DOUBLE_EQ(lfoTriangle(3 * HALF_PI), 1);
    EXPECT_DOUBLE_EQ(lfoTriangle(-HALF_PI), 1);
    // The bottom corners are rounded: a^3 / (pi/40)^2 below pi/40.
    EXPECT_NEAR(softTriangle(1 - PI_40 / 2), PI_40 / 8, 1e-15);
    EXPECT_DOUBLE_EQ(softTriangle(0), 1);
    EXPECT_DOUBLE_EQ(softTriangle(1.5), 0);
}

TEST(Curves, FirstRandMatchesTheCLibrary)
{
    const unsigned seeds[] = {0u, 1u, 2u, 3u, 4u, 5u, 42u, 127773u, 2147483647u, 2147483648u, 4294967295u,
                              static_cast<unsigned>(-1), static_cast<unsigned>(-7)};
    // The expected numbers come from the C library the test runs on, so this holds only where
    // std::rand behaves as glibc's does.
    for (unsigned seed : seeds) {
        std::srand(seed);
        EXPECT_EQ(glibcFirstRand(seed), std::rand()) << "seed " << seed;
    }
    for (unsigned seed = 0; seed < 2000; ++seed) {
        std::srand(seed);
        ASSERT_EQ(glibcFirstRand(seed), std::rand()) << "seed " << seed;
    }
}

TEST(Curves, SampleAndHoldStepsEachQuarterPeriod)
{
    EXPECT_DOUBLE_EQ(lfoSampleAndHold(0.1), lfoSampleAndHold(1.5));
    std::set<int> levels;
    for (double x = -20; x < 200; x += 0.37) {
        // Each quarter period has its own seed, floor(x / (pi/2)) + 1. At x = -20 that is -13 + 1
        // = -12, so negative seeds wrapped to unsigned are covered as well.
        const int seed = static_cast<int>(std::floor(x / HALF_PI) + 1);
        std::srand(static_cast<unsigned>(seed));
        const double want = 0.1 * ((std::rand() % 10) + 1);
        ASSERT_DOUBLE_EQ(lfoSampleAndHold(x), want) << x;
        levels.insert(static_cast<int>(std::lround(want * 10)));
    }
    EXPECT_GE(*levels.begin(), 1);
    EXPECT_LE(*levels.rbegin(), 10);

    // It leaves the process-wide generator alone.
    std::srand(99);
    const int first = std::rand();
    std::srand(99);
    lfoSampleAndHold(3.0);
    lfoSampleAndHold(30.0);
    EXPECT_EQ(std::rand(), first);
}

TEST(Curves, LfoByIndexOrder)
{
    const LfoFunction want[] = {lfoSineSquared, lfoSine, lfoSawtooth, lfoSquare, lfoTriangle, lfoSampleAndHold};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lfoByIndex(i), want[i]) << i;
    EXPECT_EQ(lfoByIndex(6), lfoFlat);
    EXPECT_EQ(lfoByIndex(-1), lfoFlat);
}
