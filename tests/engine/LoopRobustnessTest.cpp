// Faults found by the fuzzers and the randomized render, each kept as a case.
#include "TestFiles.h"
#include "Wav16.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <limits>

TEST(LoopRobustness, FloatFileBeyondFullScaleReadsAsSixteenBitValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Full scale is 1.0, so the samples from 2.0 on are out of range or not finite; 1e30 still
    // fits a float and reaches the file as a finite value.
    const std::vector<double> samples = {0.5, -0.5, 2.0, -3.0, std::nan(""), inf, -inf, 1e30};
    const std::string path = testfiles::scratchDir() + "loud-float.wav";
    ASSERT_TRUE(testfiles::writeWavAs(path, samples, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT));

    Wav16 loop;
    ASSERT_TRUE(loop.read(path));
    // In-range values scale by 32768, so 0.5 becomes 16384. Larger ones and infinities clip to the
    // 16-bit limits, and NaN becomes 0.
    const std::vector<double> expected = {16384, -16384, 32767, -32768, 0, 32767, -32768, 32767};
    ASSERT_EQ(loop.dataIn.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(loop.dataIn[i], expected[i]) << i;
}
