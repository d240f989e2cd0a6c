/*
 * Checks the whole-channel filter against a reference that weights a directly computed spectrum
 * bin by bin. Noise with a strong alternating component goes through both, and the samples must
 * agree except near the ends, where a gate reshapes them. Further cases cover masks that pass
 * everything, a channel count of 1, empty channels and the mask picked for each type number.
 */
#include "DirectDft.h"
#include "SliceFFTTransformer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The mask applied to a textbook spectrum of the zero-padded channel.
std::vector<double> referenceFilter(const std::vector<double>& x, int padded, FilterCurve curve, double lo, double sl,
                                    double hi, double sh)
{
    directdft::Spectrum s = directdft::forward(x, padded);
    // Only bins 0 to padded / 2 are weighted, the independent half of a real signal's spectrum;
    // the last one is the Nyquist bin, where the mask sees frequency 0.5.
    for (int k = 0; k <= padded / 2; ++k) {
        const double g = curve(static_cast<double>(k) / padded, lo, sl, hi, sh);
        s.re[k] *= g;
        s.im[k] *= g;
    }
    std::vector<double> y = directdft::inverse(s);
    y.resize(x.size());
    return y;
}

std::vector<double> withNyquistContent(int n, unsigned seed)
{
    std::vector<double> x = directdft::noise(n, seed);
    // Alternating +4000 and -4000 is a pure tone at half the sample rate. It adds n × 4000 to the
    // Nyquist bin, so a wrong weight there stands out, which noise alone could leave too faint.
    for (int i = 0; i < n; ++i)
        x[i] += (i % 2 ? -4000.0 : 4000.0);
    return x;
}

} // namespace

TEST(SliceFFTTransformer, MatchesTheMaskOnATextbookSpectrum)
{
    // A 1024-sample channel is padded to 2048; a 700-sample one to 1024.
    // Every mask differs between 0 and half the sample rate, so a Nyquist bin
    // weighted by the mask at 0 (which shares its slot) shows.
    const struct { int type; double lo, sl, hi, sh; int n, padded; } cases[] = {
        {0, 0, 0, 0.2, 0.1, 1024, 2048},
        {0, 0, 0, 0.05, 0.02, 700, 1024},
        {1, 0.3, 0.05, 0, 0, 1024, 2048},
        {2, 0.1, 0.05, 0.35, 0.3, 1024, 2048},
        {3, 0.1, 0.05, 0.55, 0.2, 1024, 2048},
    };
    for (const auto& c : cases) {
        const std::vector<double> left0 = withNyquistContent(c.n, 11u + c.type);
        const std::vector<double> right0 = withNyquistContent(c.n, 23u + c.type);
        std::vector<double> left = left0, right = right0;
        SliceFFTTransformer filter(c.type, c.lo, c.sl, c.hi, c.sh, 2);
        filter.transform(&left, &right);
        const FilterCurve curve = SliceFFTTransformer::curveFor(c.type);
        // Fails early if an edited case has nearly equal gains at both ends. Padding 1024 samples
        // to 2048 leaves the tone 1024 × 4000 / 2048 = 2000 in the Nyquist bin, so a gap of 0.4
        // still means an error of 800.
        ASSERT_GT(std::fabs(curve(0.5, c.lo, c.sl, c.hi, c.sh) - curve(0.0, c.lo, c.sl, c.hi, c.sh)), 0.4) << "type " << c.type;
        const std::vector<double> wantLeft = referenceFilter(left0, c.padded, curve, c.lo, c.sl, c.hi, c.sh);
        const std::vector<double> wantRight = referenceFilter(right0, c.padded, curve, c.lo, c.sl, c.hi, c.sh);
        ASSERT_EQ(left.size(), left0.size());
        ASSERT_EQ(right.size(), right0.size());
        // The closing gate owns the first and last 64 samples.
        for (int i = 64; i < c.n - 64; ++i) {
            ASSERT_NEAR(left[i], wantLeft[i], 1e-6) << "type " << c.type << " left sample " << i;
            ASSERT_NEAR(right[i], wantRight[i], 1e-6) << "type " << c.type << " right sample " << i;
        }
    }
}

TEST(SliceFFTTransformer, OpenMasksKeepEveryBinIncludingNyquist)
{
    // Low pass up to 0.5 and high pass from 0 both pass everything.
    for (int type : {0, 1}) {
        const std::vector<double> x0 = withNyquistContent(1024, 5u);
        std::vector<double> x = x0;
        SliceFFTTransformer filter(type, 0.0, 0.0, 0.5, 0.0, 2);
        filter.transform(&x, nullptr);
        for (int i = 64; i < 1024 - 64; ++i)
            ASSERT_NEAR(x[i], x0[i], 1e-7) << "type " << type << " sample " << i;
    }
}

TEST(SliceFFTTransformer, MonoLoopPassesThroughUntouched)
{
    const std::vector<double> x0 = withNyquistContent(1000, 3u);
    std::vector<double> x = x0;
    // A low pass this narrow would strip most of the signal, so equality shows that a channel
    // count of 1 switches the transform off, not that the mask let everything through.
    SliceFFTTransformer filter(0, 0, 0, 0.01, 0.01, 1);
    filter.transform(&x, nullptr);
    EXPECT_EQ(x, x0) << "not even the closing gate runs";
}

TEST(SliceFFTTransformer, EmptyChannelIsLeftAlone)
{
    std::vector<double> left, right;
    SliceFFTTransformer filter(0, 0, 0, 0.1, 0.1, 2);
    filter.transform(&left, &right);
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(right.empty());
}

TEST(SliceFFTTransformer, ConstructorChoosesTheMaskByType)
{
    // Types 7 and -1 lie outside 0 to 3 and fall back to the low pass.
    const struct { int type; FilterCurve curve; } cases[] = {
        {0, lowPassCurve}, {1, highPassCurve}, {2, bandPassCurve}, {3, bandStopCurve}, {7, lowPassCurve}, {-1, lowPassCurve},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SliceFFTTransformer(c.type, 0, 0, 0, 0, 2).curve, c.curve) << c.type;
}
