/*
 * Checks how a machine state is written to disk and read back, how a file is replaced in place,
 * and how a save path gets its extension. The tests work on real files in scratch folders,
 * comparing raw bytes, modes and entry counts as well as return values. The entry counts rely on
 * freshDir() giving an empty folder, since several tests ask for the same name.
 */
#include "MachineStateDocument.h"

#include "ReplaceFileContents.h"
#include "SavePath.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

using testfiles::entriesIn;
using testfiles::modeOf;
using testfiles::readFile;
using testfiles::writeFile;

// Plain ASCII, so the bytes on disk can be compared with this literal directly.
const char* const STATE = "fileIn=/loops/Amen_Break.wav|sliceNo=16|mapGrid=10#01#|tremoloDepth=100";

wxString utf8(const char* text)
{
    // Converts explicitly, because building a wxString from a plain char pointer uses the current
    // locale. Invalid UTF-8 would give an empty string.
    return wxString::FromUTF8(text);
}



} // namespace

TEST(MachineStateDocument, HoldsExactlyTheTextInUtf8)
{
    const std::string dir = testfiles::freshDir("doc");
    // Holds characters of two, three and four bytes. The literal is split before "ak" because a
    // hex escape would otherwise take the "a" as another digit.
    const wxString state = utf8("fileIn=/loops/Caf\xc3\xa9 \xe2\x99\xab/Br\xc3\xa9" "ak \xf0\x9f\xa5\x81.wav|sliceNo=8");
    ASSERT_TRUE(MachineStateDocument::save(dir + "a.vrank", state));
    // No byte-order mark, no line break, nothing but the text.
    EXPECT_EQ(readFile(dir + "a.vrank"), std::string(state.utf8_str()));
    EXPECT_EQ(MachineStateDocument::load(dir + "a.vrank"), state);
    // Nothing of the write is left beside the document.
    EXPECT_EQ(entriesIn(dir), 1u);
}

TEST(MachineStateDocument, RoundTripsThroughANonAsciiPath)
{
    const std::string dir = testfiles::freshDir("doc");
    // The folder, the file name and the text itself all carry non-ASCII characters, so a lossy
    // conversion of any of them shows up.
    const wxString folder = wxString::FromUTF8(dir.c_str()) + utf8("Dr\xc3\xbcms \xe6\x97\xa5\xe6\x9c\xac/");
    ASSERT_TRUE(std::filesystem::create_directory(std::string(folder.utf8_str())));
    const wxString path = folder + utf8("\xc3\x9c" "ber Loop.vrank");
    const wxString state = "fileIn=" + folder + utf8("K\xc3\xb6ln.wav") + "|sliceNo=4";
    ASSERT_TRUE(MachineStateDocument::save(path, state));
    EXPECT_TRUE(testfiles::fileExists(std::string(path.utf8_str())));
    EXPECT_EQ(MachineStateDocument::load(path), state);
}

TEST(MachineStateDocument, UnreadableContentGivesAnEmptyText)
{
    const std::string dir = testfiles::freshDir("doc");
    const struct {
        const char* name;
        // Written raw, since such bytes have no valid text form. For example, c0 af spells a slash
        // in two bytes where one is required, ed a0 80 decodes to the surrogate D800, and f4 90 80
        // 80 decodes to 110000, one past the last code point.
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"latin-1", "fileIn=/loops/Caf\xe9.wav|sliceNo=8"},
        {"cut in a character", "fileIn=/loops/Caf\xc3"},
        {"overlong slash", "fileIn=\xc0\xaf" "etc"},
        {"surrogate", "fileIn=\xed\xa0\x80.wav"},
        {"past U+10FFFF", "fileIn=\xf4\x90\x80\x80.wav"},
        {"stray continuation", "fileIn=\x80"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeFile(dir + c.name, c.bytes));
        // One bad sequence empties the whole result; the valid part before it is not returned.
        EXPECT_TRUE(MachineStateDocument::load(dir + c.name).empty()) << c.name;
    }
    // A missing file gives the same empty text as an empty one, so a caller cannot tell them apart
    // by the result.
    EXPECT_TRUE(MachineStateDocument::load(dir + "missing.vrank").empty());
    EXPECT_TRUE(MachineStateDocument::load(dir).empty()); // a folder
}

TEST(MachineStateDocument, FailedSaveLeavesTheOldDocument)
{
    const std::string dir = testfiles::freshDir("doc");
    ASSERT_TRUE(MachineStateDocument::save(dir + "keep.vrank", STATE));

    // A folder in the document's place cannot be replaced, even by root.
    ASSERT_TRUE(std::filesystem::create_directory(dir + "taken.vrank"));
    // The file inside keeps the folder from being empty, and shows afterwards that the failed save
    // did not touch it.
    ASSERT_TRUE(writeFile(dir + "taken.vrank/inside", "x"));
    EXPECT_FALSE(MachineStateDocument::save(dir + "taken.vrank", "fileIn=x"));
    EXPECT_EQ(readFile(dir + "taken.vrank/inside"), "x");

    // The parent folder must exist already; saving does not create it.
    EXPECT_FALSE(MachineStateDocument::save(dir + "no such folder/keep.vrank", STATE));
    // A text with no valid UTF-8 form (a lone surrogate) is refused rather
    // than saved as a document that reads back as nothing.
    EXPECT_FALSE(MachineStateDocument::save(dir + "keep.vrank", wxString("fileIn=") + wxUniChar(0xD800)));
    EXPECT_EQ(readFile(dir + "keep.vrank"), STATE);
    // Counts keep.vrank and the folder taken.vrank.
    EXPECT_EQ(entriesIn(dir), 2u); // no leftovers beside the documents

    EXPECT_EQ(MachineStateDocument::saveMessage(true), "saved machine state to disk");
    EXPECT_EQ(MachineStateDocument::saveMessage(false), "can't save machine state");
}

TEST(ReplaceFileContents, FollowsLinksAndKeepsTheMode)
{
    const std::string dir = testfiles::freshDir("replace");
    ASSERT_TRUE(writeFile(dir + "real", "old"));
    // Differs from the 0644 expected of a new file below, so a replacement that lost the old mode
    // would be noticed.
    ASSERT_EQ(chmod((dir + "real").c_str(), 0640), 0);
    // A relative target is resolved from the link's own folder, not from the working directory.
    ASSERT_EQ(symlink("real", (dir + "link").c_str()), 0);
    ASSERT_TRUE(replaceFileContents(dir + "link", "new"));
    EXPECT_EQ(readFile(dir + "real"), "new");
    EXPECT_EQ(modeOf(dir + "real"), 0640u);
    struct stat st;
    // lstat describes the link itself, where stat would follow it and hide that it had been
    // replaced by a regular file.
    ASSERT_EQ(lstat((dir + "link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    // The file does not exist yet, so the mode comes from the argument; the second call replaces
    // it with the same mode.
    ASSERT_TRUE(replaceFileContents(dir + "private", "secret", 0600));
    EXPECT_EQ(modeOf(dir + "private"), 0600u);
    ASSERT_TRUE(replaceFileContents(dir + "private", "again", 0600));
    EXPECT_EQ(readFile(dir + "private"), "again");

    // The mask belongs to the whole process. It is fixed at 022 so that 0644 does not depend on
    // who runs the test, and put back straight after the write.
    const mode_t mask = umask(022);
    ASSERT_TRUE(replaceFileContents(dir + "fresh", ""));
    umask(mask);
    EXPECT_EQ(modeOf(dir + "fresh"), 0644u);
    EXPECT_EQ(readFile(dir + "fresh"), "");
}

TEST(SavePath, AppendsTheExtensionUnlessThePathHoldsIt)
{
    const struct {
        const char* chosen;
        const char* extension;
        const char* path;
        // The extension counts as held anywhere in the path and in any case: "take.wave" contains
        // ".wav" and a folder "sets.vrank" is enough, so both stay as chosen. "groove.txt" has no
        // ".vrank" and gets it appended.
        bool added;
    } cases[] = {
        {"/home/u/groove", ".vrank", "/home/u/groove.vrank", true},
        {"/home/u/groove.vrank", ".vrank", "/home/u/groove.vrank", false},
        {"/home/u/GROOVE.VRANK", ".vrank", "/home/u/GROOVE.VRANK", false},
        {"/home/u/groove.VRank", ".vrank", "/home/u/groove.VRank", false},
        {"/home/u/groove.vrank.bak", ".vrank", "/home/u/groove.vrank.bak", false},
        {"/home/u/sets.vrank/groove", ".vrank", "/home/u/sets.vrank/groove", false},
        {"/home/u/groove.txt", ".vrank", "/home/u/groove.txt.vrank", true},
        {"/home/u/take", ".wav", "/home/u/take.wav", true},
        {"/home/u/take.WAV", ".wav", "/home/u/take.WAV", false},
        {"/home/u/my.wavs/take", ".wav", "/home/u/my.wavs/take", false},
        {"/home/u/take.wave", ".wav", "/home/u/take.wave", false},
    };
    for (const auto& c : cases) {
        const SavePath p = SavePath::withExtension(c.chosen, c.extension);
        EXPECT_EQ(p.path, c.path) << c.chosen;
        EXPECT_EQ(p.extensionAdded, c.added) << c.chosen;
    }
}

TEST(SavePath, AsksOnlyWhenTheAppendedPathNamesAFile)
{
    const std::string dir = testfiles::freshDir("savepath");
    ASSERT_TRUE(writeFile(dir + "groove.vrank", STATE));
    ASSERT_TRUE(writeFile(dir + "typed.vrank", STATE));
    // "groove" becomes "groove.vrank", an existing file the user did not name, so a question is
    // due. "other.vrank" does not exist, so there is nothing to replace.
    EXPECT_TRUE(SavePath::withExtension(dir + "groove", ".vrank").mustAskBeforeReplacing());
    EXPECT_FALSE(SavePath::withExtension(dir + "other", ".vrank").mustAskBeforeReplacing());
    // The file dialog asked about a path used as typed.
    EXPECT_FALSE(SavePath::withExtension(dir + "typed.vrank", ".vrank").mustAskBeforeReplacing());
}
