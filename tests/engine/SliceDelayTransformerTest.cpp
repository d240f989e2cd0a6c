/*
 * Checks the echo effect from the inside out: the comb kernels on a bare buffer, then
 * transformChannel and transform, which turn a delay given as a fraction of the channel into
 * samples, run the chosen kernel once plus once per repeat, and bring a too loud result down to
 * full scale. The kernels work in place, so a tap reads samples that already carry echoes.
 */
#include "SliceDelayTransformer.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SliceDelayTransformer, CombsOnConstantSignals)
{
    // With one tap at distance 4, y[4] = 1 + 0.9·1 = 1.9. In the four-tap row y[6] takes y[3] and
    // y[0], giving 1 + 1.71 + 0.9 = 3.61; the taps 9 and 12 back lie before the start.
    const struct { SliceDelayTransformer::Kernel kernel; int d; std::vector<double> want; } cases[] = {
        {SliceDelayTransformer::combOneTap, 4, {1, 1, 1, 1, 1.9, 1.9, 1.9, 1.9}},
        // y[4] = 0.9·1.9 + 0.9·1 + 1; y[6] = 0.9·3.61 + 0.9·1.9 + 1.
        {SliceDelayTransformer::combTwoTaps, 2, {1, 1, 1.9, 1.9, 3.61, 3.61, 5.959, 5.959}},
        // Taps that would reach before the start are not used yet.
        {SliceDelayTransformer::combFourTaps, 3, {1, 1, 1, 1.9, 1.9, 1.9, 1 + 0.9 * 1.9 + 0.9, 1 + 0.9 * 1.9 + 0.9}},
        // A delay of no samples changes nothing.
        {SliceDelayTransformer::combThreeTaps, 0, {1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        std::vector<double> y(8, 1.0);
        c.kernel(y.data(), 8, c.d, 0.9);
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(y[i], c.want[i], 1e-12) << "d " << c.d << " sample " << i;
    }
}

TEST(SliceDelayTransformer, EachRepeatRunsTheCombAgainWithLessGain)
{
    // First run at 0.9 × gain, the repeat at 0.81 × gain on its result. An
    // 8-sample channel is shorter than the gate's ramp, which leaves it alone.
    SliceDelayTransformer delay;
    // Half of 8 samples is a delay of 4, so the first four samples have no echo to take. The later
    // ones become 1 + 0.9 = 1.9, then the repeat adds 0.81·1 for 2.71.
    delay.delay = 0.5;
    delay.taps = 1;
    delay.gain = 1.0;
    delay.repeats = 1;
    delay.kernel = SliceDelayTransformer::kernelFor(1);
    std::vector<double> left(8, 1.0), right(8, 2.0);
    delay.transform(&left, &right);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(left[i], i < 4 ? 1.0 : 1.9 + 0.81, 1e-12) << i;
        EXPECT_NEAR(right[i], i < 4 ? 2.0 : 2 * (1.9 + 0.81), 1e-12) << i;
    }
}

TEST(SliceDelayTransformer, LoudResultIsNormalisedToFullScale)
{
    const struct { double level; double want; } cases[] = {
        {10000.0, 19000.0},         // stays within full scale: not normalised
        {20000.0, 32767.0},         // 38000 brought down to 32767 exactly
    };
    for (const auto& c : cases) {
        SliceDelayTransformer delay;
        delay.delay = 0.5;
        delay.taps = 1;
        delay.gain = 1.0;
        delay.kernel = SliceDelayTransformer::combOneTap;
        std::vector<double> x(1000, c.level);
        delay.transform(&x, nullptr);
        // The delay is 500 samples, so sample 600 has its echo and is at the peak, while sample
        // 200 has none. The scaling covers the whole channel: in the loud case sample 200 drops
        // from 20000 to 20000·32767 / 38000, about 17246.
        EXPECT_NEAR(x[600], c.want, 1e-9) << c.level;
        EXPECT_NEAR(x[200], c.level * c.want / (1.9 * c.level), 1e-9) << c.level;
    }
}

TEST(SliceDelayTransformer, DelayRoundingToNoSampleLeavesTheChannelUnchanged)
{
    SliceDelayTransformer delay;
    delay.delay = 0.01;
    delay.taps = 4;
    delay.gain = 1.0;
    delay.repeats = 3;
    // The fraction is cut, not rounded to nearest: 0.01·99 = 0.99 still gives a delay of 0. A
    // length of 100 would give one sample.
    for (int n : {0, 1, 50, 99}) {
        std::vector<double> x(n, 5.0);
        delay.transformChannel(x);
        EXPECT_EQ(x, std::vector<double>(n, 5.0)) << n;
    }
}

TEST(SliceDelayTransformer, KernelForTaps)
{
    EXPECT_EQ(SliceDelayTransformer::kernelFor(1), SliceDelayTransformer::combOneTap);
    EXPECT_EQ(SliceDelayTransformer::kernelFor(2), SliceDelayTransformer::combTwoTaps);
    EXPECT_EQ(SliceDelayTransformer::kernelFor(3), SliceDelayTransformer::combThreeTaps);
    EXPECT_EQ(SliceDelayTransformer::kernelFor(4), SliceDelayTransformer::combFourTaps);
    // More than four taps fall back to the four-tap kernel.
    EXPECT_EQ(SliceDelayTransformer::kernelFor(9), SliceDelayTransformer::combFourTaps);
}
