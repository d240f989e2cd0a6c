/*
 * Checks that a file's length in milliseconds comes from its frame count and rate, and that files
 * without audio are reported as unreadable.
 */
#include "AudioFileInfo.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

TEST(AudioFileInfo, LengthFromTheHeader)
{
    const std::string dir = testfiles::scratchDir();
    // Part milliseconds are cut off, not rounded: 44099 frames at 44100 per second are 999.98 ms
    // and give 999. A file with no frames is still readable.
    struct Case {
        const char* name;
        size_t frames;
        int channels, rate;
        int64_t lengthMs;
    } cases[] = {
        {"second.wav", 44100, 2, 44100, 1000},
        {"half.wav", 11025, 1, 22050, 500},
        {"odd.wav", 44099, 1, 44100, 999},
        {"empty.wav", 0, 2, 44100, 0},
    };
    for (const Case& c : cases) {
        const std::string path = dir + c.name;
        ASSERT_TRUE(testfiles::writeWav16(path, std::vector<short>(c.frames * c.channels, 100), c.channels, c.rate));
        const AudioFileInfo info = AudioFileInfo::of(path);
        EXPECT_TRUE(info.readable) << c.name;
        EXPECT_EQ(info.lengthMs, c.lengthMs) << c.name;
    }
}

// Covers wrong contents under a .wav name, a file that does not exist and an empty path.
TEST(AudioFileInfo, NotAudio)
{
    const std::string text = testfiles::scratchDir() + "text.wav";
    std::ofstream(text) << "not a wave";
    for (const std::string& path : {text, testfiles::scratchDir() + "missing.wav", std::string()})
        EXPECT_FALSE(AudioFileInfo::of(path).readable) << path;
}
