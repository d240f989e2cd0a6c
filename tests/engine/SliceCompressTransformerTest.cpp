/*
 * Compares the spectral compressor with a slow reference built on a direct DFT. The reference maps
 * one channel's spectrum and transforms it back; the test then scales both reference channels by
 * their common peak, as the transformer is expected to do in transform. The other tests cover
 * input for which the mapping has no slope, an empty channel and a mono loop.
 */
#include "DirectDft.h"
#include "SampleMath.h"
#include "SliceCompressTransformer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Every real and imaginary value above T is moved onto the line through
// (T, T) and (P, P·cutoff), with P the largest real part below Nyquist.
std::vector<double> referenceCompress(const std::vector<double>& x, int padded, double cutoff, double range)
{
    // P starts at 0, so a spectrum without a positive real part yields P = 0 rather than a
    // negative peak. The search stops before the Nyquist bin, while the mapping further down
    // includes it.
    directdft::Spectrum s = directdft::forward(x, padded);
    double p = 0.0;
    for (int k = 0; k < padded / 2; ++k)
        p = std::max(p, s.re[k]);
    // With cutoff 0.5 and range 0.2, T is 0.3·P. With 0.2 and 0.4 it is -0.2·P, so no magnitude
    // lies below it and every value is mapped.
    const double t = p * cutoff - p * range;
    auto map = [&](double v) {
        if (std::fabs(v) <= t)
            return v;
        const double a = std::fabs(v);
        // The magnitude is mapped and the sign put back. For cutoff 0.5 and range 0.2 the slope is
        // (0.5 - 0.3) / (1 - 0.3) = 2/7, and a value of P lands on 0.5·P.
        return (v < 0 ? -1.0 : 1.0) * (t + (a - t) * (p * cutoff - t) / (p - t));
    };
    for (int k = 0; k <= padded / 2; ++k) {
        s.re[k] = map(s.re[k]);
        s.im[k] = map(s.im[k]);
    }
    std::vector<double> y = directdft::inverse(s);
    // The inverse has the padded length; the tail beyond the input is cut off.
    y.resize(x.size());
    return y;
}

} // namespace

TEST(SliceCompressTransformer, MapsTheSpectrumThenNormalisesToFullScale)
{
    // 1024 is the next power of two above 600. The reference must use the same padding as the
    // transformer, or the bins would not correspond.
    const int n = 600, padded = 1024;
    const struct { double cutoff, range; } cases[] = {{0.5, 0.2}, {0.9, 0.5}, {0.3, 0.0}, {0.2, 0.4}};
    for (const auto& c : cases) {
        // A loud DC offset makes P large and far above the other values.
        std::vector<double> left0 = directdft::noise(n, 31u), right0 = directdft::noise(n, 32u);
        // The cosine sits on bin 40 of the padded transform and raises real parts there. The right
        // channel stays plain noise, so the two channels have different P and T.
        for (int i = 0; i < n; ++i)
            left0[i] += 3000.0 * std::cos(2 * M_PI * 40 * i / padded);
        std::vector<double> wantLeft = referenceCompress(left0, padded, c.cutoff, c.range);
        std::vector<double> wantRight = referenceCompress(right0, padded, c.cutoff, c.range);
        // The peak is taken over both channels after the mapping, so one factor brings the louder
        // one to 32767.
        const double peak = SampleMath::getPeak(&wantLeft, &wantRight);
        std::vector<double> left = left0, right = right0;
        SliceCompressTransformer compress;
        compress.cutoff = c.cutoff;
        compress.range = c.range;
        compress.channels = 2;
        compress.transform(&left, &right);
        for (int i = 64; i < n - 64; ++i) {
            ASSERT_NEAR(left[i], wantLeft[i] * 32767.0 / peak, 1e-6) << "cutoff " << c.cutoff << " sample " << i;
            ASSERT_NEAR(right[i], wantRight[i] * 32767.0 / peak, 1e-6) << "cutoff " << c.cutoff << " sample " << i;
        }
    }
}

TEST(SliceCompressTransformer, NoSlopeToMapLeavesTheChannelUnchanged)
{
    // Cutoff 100 % with range 0 % puts T on P; a channel whose real parts are
    // all negative has P = 0. Either would divide zero by zero.
    std::vector<double> negative(300, 0.0);
    // The real parts are -20000 - 5000·cos(w), which stays between -25000 and -15000, so none is
    // positive.
    negative[0] = -20000.0;
    negative[1] = -5000.0;
    const struct { const char* name; std::vector<double> x; double cutoff, range; } cases[] = {
        {"T equals P", directdft::noise(500, 9u), 1.0, 0.0},
        {"P is 0", negative, 0.5, 0.2},
        {"silence", std::vector<double>(400, 0.0), 0.5, 0.2},
    };
    for (const auto& c : cases) {
        std::vector<double> x = c.x;
        SliceCompressTransformer compress;
        compress.cutoff = c.cutoff;
        compress.range = c.range;
        compress.transformChannel(x);
        EXPECT_EQ(x, c.x) << c.name;

        std::vector<double> left = c.x, right = c.x;
        // transform also normalises, so the samples may change here; the check is that no division
        // by a zero peak or slope gets through.
        compress.transform(&left, &right);
        for (size_t i = 0; i < left.size(); ++i)
            ASSERT_TRUE(std::isfinite(left[i]) && std::isfinite(right[i])) << c.name << " sample " << i;
    }
}

TEST(SliceCompressTransformer, EmptyAndMonoChannels)
{
    std::vector<double> empty;
    SliceCompressTransformer compress;
    compress.cutoff = 0.5;
    compress.range = 0.3;
    compress.channels = 1;
    compress.transform(&empty, nullptr);
    EXPECT_TRUE(empty.empty());

    // The same object goes on after the empty channel, with no right channel given.
    std::vector<double> mono = directdft::noise(500, 4u);
    compress.transform(&mono, nullptr);
    EXPECT_NEAR(SampleMath::getPeak(&mono, nullptr), 32767.0, 1e-6) << "a mono loop is compressed and normalised too";
}
