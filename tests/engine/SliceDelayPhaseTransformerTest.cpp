#include "SliceDelayPhaseTransformer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<double> ramp(int n)
{
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = 100.0 + (i % 37) * 50.0 - (i % 11) * 80.0;
    return x;
}

} // namespace

TEST(SliceDelayPhaseTransformer, TrivialSettings)
{
    // mix 0: dry only. D = 0 (a = 1): six inversions cancel, every sample
    // doubles. D = 1 (a = 0): six one-sample delays.
    const int n = 400;
    const std::vector<double> x0 = ramp(n);
    const struct { const char* name; double offset, mix; int delayBy; } cases[] = {
        {"dry", 0.3, 0.0, -1}, {"a = 1", 0.0, 1.0, 0}, {"a = 0", 1.0, 1.0, 6},
    };
    for (const auto& c : cases) {
        SliceDelayPhaseTransformer phaser;
        phaser.delayOffset = c.offset;
        phaser.delayRange = 0.0;
        phaser.lfo = lfoSine;
        phaser.mix = c.mix;
        phaser.lfoPeriods = 0.5;
        phaser.feedback = 0.0;
        std::vector<double> left = x0, right = x0;
        phaser.transform(&left, &right);
        for (int i = 64; i < n - 64; ++i) {
            const double want = x0[i] + (c.delayBy < 0 ? 0.0 : x0[i - c.delayBy]);
            ASSERT_NEAR(left[i], want, 1e-9) << c.name << " sample " << i;
            ASSERT_NEAR(right[i], want, 1e-9) << c.name << " sample " << i;
        }
    }
}

TEST(SliceDelayPhaseTransformer, FeedbackReturnsTheLastStageOutput)
{
    // a = 0: the stages delay by six, the feedback by one more, so an
    // impulse returns every seven samples at half the level.
    SliceDelayPhaseTransformer phaser;
    phaser.delayOffset = 1.0;
    phaser.delayRange = 0.0;
    phaser.mix = 1.0;
    phaser.feedback = 0.5;
    std::vector<double> x(40, 0.0);
    x[1] = 8.0;
    phaser.transformChannel(x);
    EXPECT_NEAR(x[1], 8.0, 1e-12);
    EXPECT_NEAR(x[7], 8.0, 1e-12);
    EXPECT_NEAR(x[14], 4.0, 1e-12);
    EXPECT_NEAR(x[21], 2.0, 1e-12);
    EXPECT_NEAR(x[13], 0.0, 1e-12);
}
