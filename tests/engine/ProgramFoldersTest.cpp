/*
 * Checks where the program finds its shipped folders and its per-user ones. The shipped folders
 * are compared with the path of the running test binary, so they must lie beside it on disk. The
 * per-user tests point the XDG and HOME variables into a scratch folder before calling the
 * getters, then look at the disk: asking for the config folder creates it, asking for the data
 * folder does not.
 */
#include "ProgramFolders.h"

#include "ScopedEnv.h"
#include "TestFiles.h"
#include "Wav16.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testfiles::ScopedEnv;

bool isFolder(const wxString& path)
{
    struct stat st;
    return stat(path.fn_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

TEST(ProgramFolders, DataFoldersLieBesideTheExecutable)
{
    char exe[4096] = {};
    // readlink adds no terminator; the zeroed array and the byte held back keep the string ended.
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const std::string exePath(exe);
    const wxString base = getBaseDir();
    EXPECT_EQ(base.ToStdString(), exePath.substr(0, exePath.rfind('/') + 1));
    EXPECT_EQ(getSamplesDir(), base + "samples/");
    EXPECT_EQ(getPresetsDir(), base + "presets/");
    EXPECT_EQ(getCsdDir(), base + "csd/");
    for (const char* folder : {"samples", "presets", "csd", "png", "help", "bin"})
        EXPECT_TRUE(isFolder(base + folder)) << folder;
}

TEST(ProgramFolders, DefaultLoopIsATwoBarStereoDrumLoop)
{
    Wav16 wav;
    ASSERT_TRUE(wav.read(std::string(getSamplesDir().fn_str()) + "Amen_Break.wav"));
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.samplerate, 44100);
    const size_t frames = wav.dataIn.size() / 2;
    EXPECT_GE(frames, 32u * 1024u);
    // Two bars of 4/4 near 136 BPM.
    const double bpm = 8 * 60.0 * 44100 / frames;
    // Eight beats at 136 BPM last about 155647 frames; the tolerance admits roughly 153391 to
    // 157970.
    EXPECT_NEAR(bpm, 136, 2);
    double peak = 0;
    for (double v : wav.dataIn)
        peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 16000);
}

TEST(ProgramFolders, UserConfigFolderFollowsXdgAndIsCreated)
{
    const std::string scratch = testfiles::scratchDir();
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", (scratch + "xdg").c_str());
        const wxString dir = getUserConfigDir();
        EXPECT_EQ(dir.ToStdString(), scratch + "xdg/vranker/");
        EXPECT_TRUE(isFolder(dir));
    }
    // A relative XDG_CONFIG_HOME is ignored, like an unset one.
    for (const char* value : {"relative/config", static_cast<const char*>(nullptr)}) {
        ScopedEnv xdg("XDG_CONFIG_HOME", value);
        ScopedEnv home("HOME", (scratch + "home").c_str());
        const wxString dir = getUserConfigDir();
        // Both passes share one HOME, so the second also covers a folder that already exists.
        EXPECT_EQ(dir.ToStdString(), scratch + "home/.config/vranker/");
        EXPECT_TRUE(isFolder(dir));
        struct stat st;
        ASSERT_EQ(stat((scratch + "home/.config/vranker").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

TEST(ProgramFolders, UserDataFolderFollowsXdgAndIsLeftToItsUsers)
{
    const std::string scratch = testfiles::scratchDir();
    {
        // The value ends in a slash here, and the result must still hold just one before
        // "vranker".
        ScopedEnv xdg("XDG_DATA_HOME", scratch + "xdg-data/");
        EXPECT_EQ(getUserDataDir().ToStdString(), scratch + "xdg-data/vranker/");
    }
    // The cast gives both items one type; with a bare nullptr the list's type could not be
    // deduced.
    for (const char* value : {"relative/data", static_cast<const char*>(nullptr)}) {
        ScopedEnv xdg("XDG_DATA_HOME", value);
        ScopedEnv home("HOME", scratch + "data-home");
        EXPECT_EQ(getUserDataDir().ToStdString(), scratch + "data-home/.local/share/vranker/");
    }
    EXPECT_FALSE(isFolder(scratch + "xdg-data"));
    EXPECT_FALSE(isFolder(scratch + "data-home"));
}
