/*
 * Writes a finished render straight into a LoopSlicer, with no render run, and checks what
 * SlicePreview::samples makes of it: a faded copy of one slice scaled to a volume step, or an
 * empty vector when there is nothing to play. The expected shape comes from getSlice on the same
 * slicer, and peakOf measures the level reached.
 */
#include "SlicePreview.h"

#include "LoopSlicer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double peakOf(const std::vector<double>& v)
{
    double peak = 0.0;
    for (double x : v)
        peak = std::max(peak, std::fabs(x));
    return peak;
}

// A rendered loop of one slice, as the last render left it.
void renderedSlice(LoopSlicer& slicer, int channels, size_t samples, double value)
{
    slicer.channels = channels;
    slicer.samplerate = 44100;
    slicer.dataOut.assign(samples, value);
    // The bounds count interleaved samples, not frames, so this one slice spans the whole buffer.
    slicer.sliceBounds = {SliceBounds{0, static_cast<uint32_t>(samples)}};
    slicer.wav16State = WAV16_HAS_DATA_OUT;
}

} // namespace

TEST(SlicePreview, StereoSliceIsFadedAndNormalisedToTheVolume)
{
    LoopSlicer slicer(nullptr, nullptr, 1024);
    renderedSlice(slicer, 2, 10000, 1000.0);
    std::vector<double> faded;
    ASSERT_TRUE(slicer.getSlice(0, faded, 128));

    for (int volume : {10, 5, 0}) {
        SCOPED_TRACE(volume);
        const std::vector<double> out = SlicePreview::samples(slicer, 0, volume);
        ASSERT_EQ(out.size(), 10000u);
        // Volume counts tenths of full scale: 5 asks for a peak of 16383.5, while 0 gives zeros at
        // full length.
        const double level = volume * 0.1 * 32767.0;
        EXPECT_NEAR(peakOf(out), level, 1e-9);
        // One factor for the whole slice: the fades keep their shape.
        for (size_t i : {size_t(0), size_t(1), size_t(64), size_t(127), size_t(128), size_t(5000), size_t(9871),
                         size_t(9872), size_t(9999)})
            EXPECT_NEAR(out[i], faded[i] * level / 1000.0, 1e-9) << i;
    }
    // Fades over 128 interleaved samples, that is 64 frames at each end.
    const std::vector<double> out = SlicePreview::samples(slicer, 0, 10);
    // Each pair compares one channel with itself: 0 and 126 are left samples, 9873 and 9999 right
    // ones.
    EXPECT_LT(out[0], out[126]);
    EXPECT_LT(out[127], 32767.0);
    EXPECT_DOUBLE_EQ(out[128], 32767.0);
    EXPECT_DOUBLE_EQ(out[9871], 32767.0);
    EXPECT_LT(out[9873], 32767.0);
    EXPECT_LT(out[9999], out[9873]);
}

TEST(SlicePreview, ShortMonoSliceHasNoFadesAndLosesItsOddSample)
{
    LoopSlicer slicer(nullptr, nullptr, 1024);
    renderedSlice(slicer, 1, 301, -2000.0);
    const std::vector<double> out = SlicePreview::samples(slicer, 0, 5);
    ASSERT_EQ(out.size(), 300u);
    for (double v : out)
        EXPECT_DOUBLE_EQ(v, -0.5 * 32767.0);
}

TEST(SlicePreview, SilenceStaysSilent)
{
    LoopSlicer slicer(nullptr, nullptr, 1024);
    renderedSlice(slicer, 2, 1000, 0.0);
    // The peak is 0 here, so a factor of level / peak would divide by zero.
    const std::vector<double> out = SlicePreview::samples(slicer, 0, 10);
    ASSERT_EQ(out.size(), 1000u);
    EXPECT_EQ(peakOf(out), 0.0);
}

TEST(SlicePreview, NoSliceGivesNoSamples)
{
    LoopSlicer slicer(nullptr, nullptr, 1024);
    renderedSlice(slicer, 2, 1000, 1000.0);
    // Only slice 0 exists, so 1 is the first index past the end.
    EXPECT_TRUE(SlicePreview::samples(slicer, 1, 10).empty()) << "beyond the last render's slices";
    EXPECT_TRUE(SlicePreview::samples(slicer, -1, 10).empty());
    slicer.wav16State = WAV16_HAS_DATA_IN;
    EXPECT_TRUE(SlicePreview::samples(slicer, 0, 10).empty()) << "no rendered output";
}
