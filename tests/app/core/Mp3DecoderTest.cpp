/*
 * Checks the conversion of MP3 loops to WAV through an external madplay program. Some tests encode
 * a real tone and run the installed decoder on it; others put a shell script in its place to
 * record the arguments or to fail on demand. A result carries the path to load, a message that is
 * empty on success, and the temporary file the caller has to remove. Two tests change the working
 * folder of the whole process and put it back at the end.
 */
#include "Mp3Decoder.h"

#include "ScopedEnv.h"
#include "TempFile.h"
#include "TestFiles.h"
#include "Wav16.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

namespace {

using testfiles::readFile;
using testfiles::writeFile;

constexpr int FRAMES = 22050;

// Half a second of a stereo 440 Hz tone at a quarter of full scale, encoded
// by libsndfile's MP3 writer (LAME).
std::string makeMp3(const std::string& path)
{
    // The samples are interleaved, left then right, so the buffer holds two values per frame.
    std::vector<double> samples(2 * FRAMES);
    for (int i = 0; i < FRAMES; ++i)
        samples[2 * i] = samples[2 * i + 1] = 0.25 * std::sin(2 * M_PI * 440.0 * i / 44100.0);
    EXPECT_TRUE(testfiles::writeWavAs(path, samples, 2, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III)) << path;
    return path;
}

// A stand-in decoder: a shell script with the given body.
std::string makeDecoder(const std::string& dir, const std::string& body)
{
    // The script takes the name that findDecoder looks for, so the same helper also serves the
    // search test.
    const std::string path = dir + "madplay";
    EXPECT_TRUE(writeFile(path, "#!/bin/sh\n" + body + "\n"));
    // Without the execute bit the script could not be started as a program.
    chmod(path.c_str(), 0755);
    return path;
}

// An empty name counts as outside the folder, which is how the case without a temporary file is
// told apart below.
bool inRunFolder(const wxString& name)
{
    return !name.empty() && name.StartsWith(TempFile::runFolder()) && name.EndsWith(".tmp");
}

} // namespace

TEST(Mp3Decoder, LeavesOtherPathsAlone)
{
    // Only ".mp3" in lower case marks an MP3 path, anywhere in it.
    for (const char* path : {"/loops/beat.wav", "/loops/BEAT.MP3", "/loops/beat.Mp3", "/loops/mp3/beat.flac"}) {
        // The decoder does not exist, so an attempt to convert would leave a failure message. An
        // empty one shows that nothing was run.
        const Mp3Decoder::Result r = Mp3Decoder("/nonexistent/madplay").convert(path);
        EXPECT_EQ(r.path, path);
        EXPECT_TRUE(r.message.empty()) << path;
        EXPECT_TRUE(r.tempFile.empty()) << path;
    }
    EXPECT_TRUE(Mp3Decoder::isMp3Path("/loops/beat.mp3"));
    EXPECT_TRUE(Mp3Decoder::isMp3Path("/loops/a.mp3.d/beat.wav"));
}

TEST(Mp3Decoder, DecodesAnMp3ThroughMadplay)
{
    const wxString decoder = Mp3Decoder::findDecoder();
    ASSERT_FALSE(decoder.empty()) << "madplay is not installed (scripts/deps.sh installs it)";
    const std::string dir = testfiles::freshDir("mp3");
    const std::string mp3 = makeMp3(dir + "tone.mp3");

    const Mp3Decoder::Result r = Mp3Decoder(decoder).convert(mp3);
    EXPECT_TRUE(r.message.empty());
    EXPECT_TRUE(inRunFolder(r.tempFile));
    EXPECT_EQ(r.path, std::string(r.tempFile.fn_str()));
    // The output outlives the conversion: the caller removes it at close.
    EXPECT_TRUE(testfiles::fileExists(r.path));

    Wav16 wav;
    ASSERT_TRUE(wav.read(r.path));
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.samplerate, 44100);
    // MP3 frames pad the start and the end.
    EXPECT_GE(wav.dataIn.size() / 2, static_cast<size_t>(FRAMES));
    // Up to four MP3 frames of 1152 samples are allowed as padding, so the length must stay below
    // 22050 + 4608 = 26658 frames.
    EXPECT_LT(wav.dataIn.size() / 2, static_cast<size_t>(FRAMES + 4 * 1152));
    double peak = 0;
    for (double v : wav.dataIn)
        peak = std::max(peak, std::abs(v));
    // The decoded samples are on the 16-bit scale: a quarter of 32767 is about 8192, give or take
    // 1638 for the lossy encoding.
    EXPECT_NEAR(peak, 0.25 * 32767, 0.05 * 32767);
}

TEST(Mp3Decoder, PathsCannotChangeTheCommand)
{
    const wxString decoder = Mp3Decoder::findDecoder();
    ASSERT_FALSE(decoder.empty());
    const std::string dir = testfiles::freshDir("mp3 shell");
    // Each piece would leave a file behind if a shell parsed the name: three touch commands, and a
    // redirection into x.mp3.
    const std::string name = "a b; touch pwned1 $(touch pwned2) `touch pwned3` 'q\" & | > x.mp3";
    const std::string mp3 = makeMp3(dir + name);
    const std::string cwd = std::filesystem::current_path().string();
    // Files made by a stray command would land in the working folder, so it is moved to where the
    // loop below looks. The checks after this are EXPECTs, so a failure still reaches the line
    // that moves it back.
    std::filesystem::current_path(dir);

    const Mp3Decoder::Result r = Mp3Decoder(decoder).convert(mp3);
    EXPECT_TRUE(r.message.empty());
    Wav16 wav;
    EXPECT_TRUE(wav.read(r.path));
    for (const char* made : {"pwned1", "pwned2", "pwned3", "x.mp3"})
        EXPECT_FALSE(testfiles::fileExists(dir + made)) << made;
    std::filesystem::current_path(cwd);
}

TEST(Mp3Decoder, RunsTheDecoderWithOneArgumentPerPath)
{
    const std::string dir = testfiles::freshDir("mp3 args");
    // The script writes each argument on a line of its own into "args" beside itself, so a path
    // split at a space would show as two lines.
    const std::string decoder = makeDecoder(dir, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"");
    const std::string mp3 = dir + "my loop $HOME.mp3";
    // The MP3 is never created and the script writes no sound: an exit code of 0 is enough for an
    // empty message.
    const Mp3Decoder::Result r = Mp3Decoder(decoder).convert(mp3);
    EXPECT_TRUE(r.message.empty());
    EXPECT_EQ(readFile(dir + "args"), "-o\nwave:" + r.path + "\n" + mp3 + "\n");

    // A relative path that looks like an option is passed as a path.
    const Mp3Decoder::Result option = Mp3Decoder(decoder).convert("-v.mp3");
    // The script's redirection truncates "args", so only the second run is seen here.
    EXPECT_EQ(readFile(dir + "args"), "-o\nwave:" + option.path + "\n./-v.mp3\n");
}

TEST(Mp3Decoder, AFailingOrMissingDecoderReportsTheFailure)
{
    const std::string dir = testfiles::freshDir("mp3 fail");
    const std::string mp3 = makeMp3(dir + "tone.mp3");
    const std::string failing = makeDecoder(dir, "echo 'error: lost synchronization' >&2; exit 3");
    const struct {
        const char* what;
        wxString decoder;
        // A temporary file is named as soon as there is a decoder path to try, even when running
        // it fails. Only an empty decoder path leaves none.
        bool madeTempFile;
    } cases[] = {
        {"exit code 3", failing, true},
        {"no decoder found", wxString(), false},
        {"decoder path gone", dir + "gone/madplay", true},
    };
    for (const auto& c : cases) {
        const Mp3Decoder::Result r = Mp3Decoder(c.decoder).convert(mp3);
        EXPECT_EQ(r.message, "mp3 to wav conversion failed") << c.what;
        // On failure the path falls back to the MP3 itself.
        EXPECT_EQ(r.path, mp3) << c.what;
        EXPECT_EQ(inRunFolder(r.tempFile), c.madeTempFile) << c.what;
    }
}

TEST(Mp3Decoder, FindsTheDecoderOnAbsolutePathFoldersOnly)
{
    const std::string dir = testfiles::freshDir("mp3 path");
    const std::string decoder = makeDecoder(dir, "exit 0");
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);
    {
        // The trailing slash is cut off to give an ordinary PATH entry, and the search has to pass
        // over the missing folder before it.
        testfiles::ScopedEnv path("PATH", "/nonexistent:" + dir.substr(0, dir.size() - 1));
        EXPECT_EQ(Mp3Decoder::findDecoder().ToStdString(), decoder);
    }
    {
        // Both "." and the empty entry after the colon mean the current folder in a PATH.
        testfiles::ScopedEnv path("PATH", ".:");
        EXPECT_TRUE(Mp3Decoder::findDecoder().empty());
    }
    std::filesystem::current_path(cwd);
}
