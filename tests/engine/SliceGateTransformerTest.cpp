#include "SliceGateTransformer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
SliceGateTransformer makeGate(unsigned count, unsigned ramp, int channels)
{
    SliceGateTransformer g;
    g.count = count;
    g.ramp = ramp;
    g.channels = channels;
    return g;
}
} // namespace

TEST(SliceGateTransformer, StereoFadesHeadAndTailOfEachChannel)
{
    const size_t n = 4096;
    std::vector<double> left(n, 1000.0), right(n, -2000.0);
    SliceGateTransformer g = makeGate(2 * n, 64, 2);
    g.transform(&left, &right);
    const struct { size_t i; double gain; } cases[] = {
        {0, 0.0}, {32, 0.25}, {63, (63.0 / 64) * (63.0 / 64)}, {64, 1.0}, {2000, 1.0},
        {4031, 1.0}, {4032, 1.0}, {4064, 0.75}, {4095, 1.0 - (63.0 / 64) * (63.0 / 64)},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(left[c.i], 1000.0 * c.gain) << c.i;
        EXPECT_DOUBLE_EQ(right[c.i], -2000.0 * c.gain) << c.i;
    }
}

// Whatever count and channels say, the fades sit at the ends of the channel
// actually passed: mono with a stereo channel count, and a loop whose length
// changed after the gate was built (longer or shorter).
TEST(SliceGateTransformer, FadesTheChannelsOwnLength)
{
    const struct { size_t n; unsigned count; int channels; bool stereo; } cases[] = {
        {1000, 1000, 2, false}, {1000, 2000, 2, false}, {1000, 600, 1, false},
        {1000, 1400, 2, true}, {1000, 4000, 2, true},
    };
    for (const auto& c : cases) {
        std::vector<double> left(c.n, 100.0), right(c.n, 100.0);
        SliceGateTransformer g = makeGate(c.count, 64, c.channels);
        g.transform(&left, c.stereo ? &right : nullptr);
        std::vector<const std::vector<double>*> gated = {&left};
        if (c.stereo)
            gated.push_back(&right);
        for (const std::vector<double>* ch : gated) {
            EXPECT_EQ((*ch)[0], 0.0) << c.count;
            EXPECT_EQ((*ch)[c.n / 2 - 1], 100.0) << c.count;
            EXPECT_EQ((*ch)[c.n - 65], 100.0) << c.count;
            EXPECT_DOUBLE_EQ((*ch)[c.n - 1], 100.0 * (1.0 - (63.0 / 64) * (63.0 / 64))) << c.count;
        }
        if (!c.stereo) {
            EXPECT_EQ(right, std::vector<double>(c.n, 100.0));
        }
    }
}

TEST(SliceGateTransformer, ShortChannels)
{
    // Shorter than two ramps: the tail starts where the head ends.
    std::vector<double> x(6, 1.0);
    SliceGateTransformer g = makeGate(6, 4, 1);
    g.transform(&x, nullptr);
    const std::vector<double> want = {0.0, 1.0 / 16, 4.0 / 16, 9.0 / 16, 1.0 - 4.0 / 16, 1.0 - 9.0 / 16};
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_DOUBLE_EQ(x[i], want[i]) << i;

    // Shorter than the ramp, or empty: unchanged.
    for (size_t n : {0, 1, 63}) {
        std::vector<double> y(n, 5.0);
        SliceGateTransformer h = makeGate(2 * 64, 64, 2);
        h.transform(&y, &y);
        EXPECT_EQ(y, std::vector<double>(n, 5.0)) << n;
    }
}
