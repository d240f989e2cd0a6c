/*
 * Checks how rendered WAV files are named, kept for replay and removed. A reservation yields a
 * unique name in the run folder and adds it, with a placeholder file, to a list the caller owns.
 * The cache then maps a state text to the WAV rendered for it, until clear() forgets the entries
 * and deletes their files. The tests remove whatever is still listed at the end.
 */
#include "PlayCache.h"

#include "TempFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using testfiles::fileExists;

namespace {

// Writes something under the reserved name, as the WAV writer would.
void writeFile(const TempWav& wav)
{
    // The stream is a temporary, so the file is closed and on disk when this statement ends.
    std::ofstream(wav.narrow) << "RIFF";
}

bool endsWith(const wxString& s, const wxString& end)
{
    return s.length() >= end.length() && s.Right(end.length()) == end;
}

} // namespace

TEST(TempWav, ReservesAWavNameInTheRunFolderAndListsItWithItsPlaceholder)
{
    std::vector<wxString> tempFiles;
    const TempWav first = TempWav::reserve(tempFiles);
    const TempWav second = TempWav::reserve(tempFiles);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first.wide, second.wide);
    EXPECT_TRUE(first.wide.StartsWith(TempFile::runFolder()));
    EXPECT_TRUE(endsWith(first.wide, ".wav"));
    EXPECT_EQ(wxString(first.narrow), first.wide);
    EXPECT_FALSE(fileExists(first.narrow)) << "the WAV is the writer's to create";

    // Each reservation lists two names, the WAV first and its placeholder after it.
    ASSERT_EQ(tempFiles.size(), 4u);
    EXPECT_EQ(tempFiles[0], first.wide);
    EXPECT_EQ(tempFiles[2], second.wide);
    const wxString placeholder = tempFiles[1];
    EXPECT_TRUE(endsWith(placeholder, ".tmp"));
    EXPECT_TRUE(fileExists(placeholder.ToStdString())) << "it keeps the name taken until close";
    // The WAV names were never written, so removing them just fails, which does no harm here.
    for (const wxString& f : tempFiles)
        std::remove(f.fn_str());
}

TEST(PlayCache, OneFilePerRenderedStateUntilAnOpenClearsIt)
{
    std::vector<wxString> tempFiles;
    PlayCache cache(tempFiles);
    const wxString stateA = "fileIn=/loops/a.wav|sliceNo=16";
    const wxString stateB = "fileIn=/loops/a.wav|sliceNo=8";
    EXPECT_TRUE(cache.find(stateA).empty());

    const TempWav wavA = cache.reserve();
    writeFile(wavA);
    // The first text is the state wanted and the second the state the output was rendered from.
    // The file is stored only if the two match and are not empty.
    ASSERT_TRUE(cache.add(stateA, stateA, wavA.wide));
    EXPECT_EQ(cache.find(stateA), wavA.wide);
    EXPECT_TRUE(cache.find(stateB).empty());

    // The output of A (or of a render still unknown) is never stored as B's.
    const TempWav stale = cache.reserve();
    EXPECT_FALSE(cache.add(stateB, stateA, stale.wide));
    EXPECT_FALSE(cache.add(stateB, "", stale.wide));
    EXPECT_FALSE(cache.add("", "", stale.wide));
    EXPECT_TRUE(cache.find(stateB).empty());

    const TempWav wavB = cache.reserve();
    writeFile(wavB);
    ASSERT_TRUE(cache.add(stateB, stateB, wavB.wide));
    EXPECT_EQ(cache.size(), 2u);
    // Back to A: its file is found again without a write.
    EXPECT_EQ(cache.find(stateA), wavA.wide);
    // Three reservations of two names each, including the one whose output was refused.
    EXPECT_EQ(tempFiles.size(), 6u) << "every reserved name is listed, used or not";

    EXPECT_TRUE(cache.holds(wavA.wide));
    // Only files the cache stored count as held, so the user's own loop does not.
    EXPECT_FALSE(cache.holds("/loops/a.wav"));
    EXPECT_FALSE(cache.holds(""));

    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_TRUE(cache.find(stateA).empty());
    EXPECT_FALSE(fileExists(wavA.narrow));
    EXPECT_FALSE(fileExists(wavB.narrow));
    // The placeholders outlive clear(), so they are removed here.
    for (const wxString& f : tempFiles)
        std::remove(f.fn_str());
}
