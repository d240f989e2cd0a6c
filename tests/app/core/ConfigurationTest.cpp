/*
 * Checks that settings written to disk come back unchanged, and that damaged, cut or missing files
 * cost no more than the values they spoil. The fixture points the user's folders to a scratch
 * home; a test then plants raw bytes or writes a set of values, reads with a fresh object and
 * often inspects the file's text as well. A field can hold nothing, which stands for a missing
 * key, so the tests tell missing apart from false, zero and empty. The folders must be set before
 * a path is asked for.
 */
#include "Configuration.h"

#include "ScopedEnv.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <sstream>

namespace {

using testfiles::readFile;
using testfiles::writeFile;
using Values = Configuration::Values;

// Turns a wx assertion into a failure of the running test, with its place and condition, so that a
// read which trips one inside the library cannot pass.
void failOnAssert(const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE() << "wx assert at " << file.utf8_str() << ":" << line << ": " << cond.utf8_str() << " "
                  << msg.utf8_str();
}

// A scratch home for one test: the user's configuration and data folders,
// and a global file of its own.
class ConfigurationTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration: home has to come first because
    // both variables are built from it. The old assert handler is kept for the destructor to put
    // back.
    ConfigurationTest()
        : home(testfiles::freshDir("config")), config("XDG_CONFIG_HOME", home + "config"),
          data("XDG_DATA_HOME", home + "data"), previousHandler(wxSetAssertHandler(failOnAssert))
    {
    }
    ~ConfigurationTest() override { wxSetAssertHandler(previousHandler); }

    // Makes a new object on each call, so a value that is read back has been through the file and
    // not through memory.
    Configuration open() const { return Configuration(Configuration::userFilePath(), global()); }
    std::string local() const { return std::string(Configuration::userFilePath().fn_str()); }
    wxString global() const { return wxString::FromUTF8((home + "global.ini").c_str()); }
    // Replaces the user's whole file with the given bytes and returns what a fresh object makes of
    // them.
    Values readBack(const std::string& bytes)
    {
        EXPECT_TRUE(writeFile(local(), bytes));
        return open().read();
    }

    const std::string home;
    testfiles::ScopedEnv config;
    testfiles::ScopedEnv data;
    wxAssertHandler_t previousHandler;
};

// Sets each field that expectSame() compares. The texts carry what an ini format can trip over:
// outer blanks, quotes, a backslash, separators, letters beyond ASCII, and $NAME, which wx
// configuration classes expand on reading unless told not to.
Values everyKey()
{
    Values v;
    v.version = 1160;
    v.showSettingsBook = false;
    v.showTransportOnly = true;
    v.currentSettingsBookPage = 1;
    v.currentTreeBookPage = 7;
    v.stickyFx = false;
    v.loop = true;
    v.playbackCompensation = 35;
    v.playbackCompensationChecked = true;
    v.warpGrid = "1000#0100#0010#0001#";
    v.songLength = 12;
    v.songShuffleVersesChecked = true;
    v.volume = 4;
    v.hideFxRows = "fade in|fade out|";
    v.factoryListView = "Amen Stutter";
    v.sharePreset = wxString::FromUTF8("  Caf\xc3\xa9 \"dub\" \\ groove ");
    v.shareAuthor = "dj $USER";
    v.sharePasscode = "hunter2 passcode";
    v.shareEmail = "dj@example.org";
    v.communityPresets = "Stutter,dj,Amen_Break.wav,9,2%Dub,mc,Four_Floor.wav,4,1%";
    v.state = wxString::FromUTF8("fileIn=/home/u/$HOME/K\xc3\xb6ln;#[x].wav|sliceNo=16|tremoloDepth=100");
    // Three of the nine slots are used, so the empty rest is exercised too.
    v.recentFiles = {"/loops/new.wav", wxString::FromUTF8("/loops/\xc3\xa4lter.wav"), "/loops/old.mp3"};
    return v;
}

// Compares field by field, so a failure names the setting. A new setting has to be added here and
// in everyKey(), or the round trip does not cover it.
void expectSame(const Values& a, const Values& b)
{
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.showSettingsBook, b.showSettingsBook);
    EXPECT_EQ(a.showTransportOnly, b.showTransportOnly);
    EXPECT_EQ(a.currentSettingsBookPage, b.currentSettingsBookPage);
    EXPECT_EQ(a.currentTreeBookPage, b.currentTreeBookPage);
    EXPECT_EQ(a.stickyFx, b.stickyFx);
    EXPECT_EQ(a.loop, b.loop);
    EXPECT_EQ(a.playbackCompensation, b.playbackCompensation);
    EXPECT_EQ(a.playbackCompensationChecked, b.playbackCompensationChecked);
    EXPECT_EQ(a.warpGrid, b.warpGrid);
    EXPECT_EQ(a.songLength, b.songLength);
    EXPECT_EQ(a.songShuffleVersesChecked, b.songShuffleVersesChecked);
    EXPECT_EQ(a.volume, b.volume);
    EXPECT_EQ(a.hideFxRows, b.hideFxRows);
    EXPECT_EQ(a.factoryListView, b.factoryListView);
    EXPECT_EQ(a.sharePreset, b.sharePreset);
    EXPECT_EQ(a.shareAuthor, b.shareAuthor);
    EXPECT_EQ(a.sharePasscode, b.sharePasscode);
    EXPECT_EQ(a.shareEmail, b.shareEmail);
    EXPECT_EQ(a.communityPresets, b.communityPresets);
    EXPECT_EQ(a.state, b.state);
    EXPECT_EQ(a.recentFiles, b.recentFiles);
}

// The keys of the file's lines, in order.
std::vector<std::string> keysOf(const std::string& text)
{
    std::vector<std::string> keys;
    std::istringstream lines(text);
    // A line without an equals sign comes back whole, since find() then returns npos and substr()
    // takes everything.
    for (std::string line; std::getline(lines, line);)
        keys.push_back(line.substr(0, line.find('=')));
    return keys;
}

} // namespace

TEST_F(ConfigurationTest, FirstRunFindsNothingAndWritesTheVersion)
{
    // With neither file present each field is empty, which equals a default Values. Without a
    // version the result does not count as current.
    const Values first = open().read();
    expectSame(first, Values());
    EXPECT_FALSE(first.isCurrent());
    EXPECT_EQ(Configuration::userFilePath(), wxString::FromUTF8((home + "config/vranker/vranker-config.ini").c_str()));

    ASSERT_TRUE(open().write(Values()));
    // Even an empty set of values writes the version and all nine file slots. Other unset keys
    // leave no line.
    EXPECT_EQ(readFile(local()), "version=1160\nfile1=\nfile2=\nfile3=\nfile4=\nfile5=\nfile6=\nfile7=\nfile8=\n"
                                 "file9=\n");
    EXPECT_EQ(testfiles::modeOf(local()), 0600u);
    EXPECT_TRUE(open().read().isCurrent());
}

TEST_F(ConfigurationTest, EveryKeyRoundTripsInTheShutdownOrder)
{
    ASSERT_TRUE(open().write(everyKey()));
    expectSame(open().read(), everyKey());
    // Pins the order of the lines as well as their names, so moving a key in the writer shows up
    // here.
    EXPECT_EQ(keysOf(readFile(local())),
              (std::vector<std::string>{"version", "showSettingsBook", "showTransportOnly", "currentSettingsBookPage",
                                        "currentTreeBookPage", "playbackCompensation", "playbackCompensationChecked",
                                        "volume", "warpGrid", "songLength", "songShuffleVersesChecked", "stickyFx",
                                        "loop", "sharePreset", "shareAuthor", "sharePasscode", "shareEmail",
                                        "communityPresets", "hideFxRows", "factoryListView", "state", "file1",
                                        "file2", "file3", "file4", "file5", "file6", "file7", "file8", "file9"}));
    // Booleans as 1 and 0, numbers in decimal.
    const std::string text = readFile(local());
    // The leading line break ties the match to the start of a line, so a longer key with the same
    // ending cannot satisfy it.
    EXPECT_NE(text.find("\nloop=1\n"), std::string::npos);
    EXPECT_NE(text.find("\nstickyFx=0\n"), std::string::npos);
    EXPECT_NE(text.find("\nvolume=4\n"), std::string::npos);
    EXPECT_NE(text.find("\nfile3=/loops/old.mp3\nfile4=\n"), std::string::npos);
}

TEST_F(ConfigurationTest, VersionDecidesWhetherTheFileIsCurrent)
{
    // The border lies between 1139 and 1140. The value must be a number from end to end: 1160x is
    // refused although it starts with an accepted version, and a file without the key is not
    // current either.
    const struct {
        const char* line;
        bool current;
    } cases[] = {
        {"version=1139\n", false}, {"version=1140\n", true},  {"version=1160\n", true},
        {"version=0\n", false},    {"version=-5\n", false},   {"version=abc\n", false},
        {"version=1160x\n", false}, {"version=\n", false},    {"volume=3\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readBack(c.line).isCurrent(), c.current) << c.line;
}

TEST_F(ConfigurationTest, NumbersThatDoNotReadAreMissingAndTheVolumeIsClamped)
{
    const Values v = readBack("loop=yes\nstickyFx=0\nshowSettingsBook=7\nvolume=99\nsongLength=1.5\n"
                              "currentSettingsBookPage=-1\nplaybackCompensation=99999999999999999999\n");
    // This asks whether the field holds a value at all: "yes" is no number, so the key counts as
    // missing. The next check is different, as 0 gives a field that is present and false.
    EXPECT_FALSE(v.loop);
    EXPECT_EQ(v.stickyFx, false);
    EXPECT_EQ(v.showSettingsBook, true); // a non-zero number reads as true
    // The volume is brought into 0 to 10, so 99 becomes 10 and, further down, -3 becomes 0. The
    // page number -1 passes through unchanged.
    EXPECT_EQ(v.volume, 10);
    EXPECT_FALSE(v.songLength);
    EXPECT_EQ(v.currentSettingsBookPage, -1);
    // Twenty digits of 9 do not fit a 64-bit integer, and an overflowing number is treated like an
    // unreadable one.
    EXPECT_FALSE(v.playbackCompensation);
    EXPECT_EQ(readBack("volume=-3\n").volume, 0);
    // Recent files end at the first missing or empty key.
    EXPECT_EQ(readBack("file1=/a.wav\nfile2=/b.wav\nfile3=\nfile4=/d.wav\n").recentFiles,
              (std::vector<wxString>{"/a.wav", "/b.wav"}));
}

TEST_F(ConfigurationTest, GarbageCountsAsMissingKeys)
{
    using namespace std::string_literals;
    // Broken lines around good ones: only the good ones count.
    const std::string bytes = "\xff\xfe[[[\n=\n\0\0\0volume=2\nvolume\xc3=5\n[unclosed\n"s +
                              "loop=1\r\nstate=fileIn=/x\xe9.wav\nsongLength=\"7\nvolume\r\r=3\n";
    // None of the three volume lines has exactly that name: one starts with zero bytes, one ends
    // in a stray byte, one in carriage returns. The state is dropped because its value is not
    // valid UTF-8, while the carriage return after loop=1 does no harm.
    const Values v = readBack(bytes);
    EXPECT_FALSE(v.volume);
    EXPECT_FALSE(v.state);
    EXPECT_FALSE(v.isCurrent());
    EXPECT_EQ(v.loop, true);

    // A repeated group (which wxFileConfig asserts on) joins its first
    // section; a broken header is skipped like any broken line.
    readBack("[extra]\nk=1\n[more]\nj=2\n[Extra]\nm=3\n[ bad header\nn=4\n");
    ASSERT_TRUE(open().write(Values()));
    // Group names match without regard to case, so m=3 moves up to [extra]. The broken header
    // opens no group, which leaves n=4 in the group that was open before it.
    EXPECT_NE(readFile(local()).find("[extra]\nk=1\nm=3\nn=4\n[more]\nj=2\n"), std::string::npos);

    // Noise made of the file's own pieces, so that many lines look like entries.
    const char* const pieces[] = {"=",      "[",     "]",     "/",    "[a]\n",        "[A/b]\n", "\\",   "\"",
                                  "\n",     "\n",    " ",     "\t",   "#",            ";",       ".",    "..",
                                  "volume", "state", "file1", "1160", "sharePasscode", "-7",      "\xc3", "\r",
                                  "\xa9",   "\xff",  "$HOME", "%",    "|"};
    // A fixed seed repeats the same noise on each run with the same standard library, so a failing
    // round can be reproduced.
    std::mt19937 random(17);
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    for (int round = 0; round < 300; ++round) {
        std::string noise;
        // Rounds use 0 to 96 pieces, and rounds 0, 97, 194 and 291 read an empty file.
        for (int i = 0; i < round % 97; ++i)
            noise += pieces[pick(random)];
        const Values any = readBack(noise);
        if (any.volume) {
            EXPECT_TRUE(*any.volume >= 0 && *any.volume <= 10);
        }
        // What survives of the noise is written back and read again.
        ASSERT_TRUE(open().write(any));
        // A write stamps the version whatever was read, so the file is current again after any
        // noise.
        EXPECT_TRUE(open().read().isCurrent());
    }
}

TEST_F(ConfigurationTest, AFileCutShortLosesOnlyWhatIsCut)
{
    ASSERT_TRUE(open().write(everyKey()));
    const std::string whole = readFile(local());
    // Steps of 7 bytes put the cuts at varying places within keys, values and line ends.
    for (size_t cut = 0; cut < whole.size(); cut += 7) {
        const Values v = readBack(whole.substr(0, cut));
        // Tells whether the key's line, with its line break, lies before the cut. A break at index
        // 21 is lost when the cut is 21 and kept when it is 28.
        const auto complete = [&](const char* key) {
            const size_t at = whole.find(std::string("\n") + key + "=");
            return at != std::string::npos && whole.find('\n', at + 1) < cut;
        };
        // A value is whole or missing, never the part before the cut.
        EXPECT_EQ(v.state.has_value(), complete("state")) << cut;
        // The fallback is the expected value itself, so a missing field passes and a present one
        // must be complete. The checks below work the same way.
        EXPECT_EQ(v.state.value_or(*everyKey().state), everyKey().state) << cut;
        EXPECT_EQ(v.volume.value_or(4), 4) << cut;
        EXPECT_EQ(v.communityPresets.value_or(*everyKey().communityPresets), everyKey().communityPresets) << cut;
        EXPECT_EQ(v.sharePasscode.value_or(*everyKey().sharePasscode), everyKey().sharePasscode) << cut;
        EXPECT_LE(v.recentFiles.size(), 3u);
    }
}

TEST_F(ConfigurationTest, GlobalFileSuppliesDefaultsThatTheUsersFileOverrides)
{
    ASSERT_TRUE(writeFile(std::string(global().fn_str()), "version=1160\nvolume=3\nloop=1\nsongLength=8\n"));
    // The three keys show the three outcomes: the volume is only in the global file and is taken
    // from there, loop is in both and the user's wins, and songLength is in both but unreadable in
    // the user's.
    const Values v = readBack("loop=0\nsongLength=many\n");
    EXPECT_TRUE(v.isCurrent());
    EXPECT_EQ(v.volume, 3);
    EXPECT_EQ(v.loop, false);
    // The user's unreadable value is missing; the default does not step in.
    EXPECT_FALSE(v.songLength);

    Values mine;
    mine.loop = true;
    ASSERT_TRUE(open().write(mine));
    // Only what was set is written to the user's file. Copying the global volume there would
    // freeze it against later changes of the default.
    const std::string text = readFile(local());
    EXPECT_EQ(text.find("volume"), std::string::npos);
    EXPECT_EQ(readFile(std::string(global().fn_str())), "version=1160\nvolume=3\nloop=1\nsongLength=8\n");
}

TEST_F(ConfigurationTest, OtherEntriesSurviveAWrite)
{
    readBack("futureKey=kept $HOME\nvolume=2\nstate=old\n[plugins]\nreverb=on\n");
    Values v;
    v.state = "new";
    ASSERT_TRUE(open().write(v));
    const std::string text = readFile(local());
    // The text after the dollar sign is still the name, so entries the program does not know are
    // carried over without being expanded.
    EXPECT_NE(text.find("futureKey=kept $HOME\n"), std::string::npos);
    EXPECT_NE(text.find("[plugins]\nreverb=on\n"), std::string::npos);
    const Values back = open().read();
    EXPECT_EQ(back.volume, 2); // not set by this write, so kept
    EXPECT_EQ(back.state, "new");
}

TEST_F(ConfigurationTest, AFailedWriteKeepsTheOldFile)
{
    ASSERT_TRUE(open().write(everyKey()));
    const std::string before = readFile(local());
    // A folder in the file's place cannot be replaced, even by root.
    const std::string folder = home + "taken.ini";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // The failure is reported on standard output as well as by the return value, and the message
    // has to name the path.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Configuration(wxString::FromUTF8(folder.c_str()), global()).write(everyKey()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Configuration::write: can't write " + folder + "\n");
    EXPECT_EQ(readFile(local()), before);
}

TEST_F(ConfigurationTest, ThePasscodeIsStoredOnlyProtected)
{
    ASSERT_TRUE(open().write(everyKey()));
    const std::string text = readFile(local());
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    const size_t at = text.find("\nsharePasscode=");
    // Needed before the arithmetic below, which would wrap around if the key were not found.
    ASSERT_NE(at, std::string::npos);
    // 15 is the length of the search text: a line break, the 13 letters of the key and the equals
    // sign. The value runs from there to the next line break.
    const std::string stored = text.substr(at + 15, text.find('\n', at + 1) - at - 15);
    EXPECT_TRUE(PasscodeVault::isProtectedForm(wxString::FromUTF8(stored.c_str())));
    // A new object is the next start of the program.
    EXPECT_EQ(open().read().sharePasscode, "hunter2 passcode");

    Values none;
    // A passcode set to an empty text differs from one that is not set: it replaces the stored
    // one, where an unset field would leave it in place.
    none.sharePasscode = wxString();
    ASSERT_TRUE(open().write(none));
    EXPECT_EQ(open().read().sharePasscode, wxString());
}

TEST_F(ConfigurationTest, AClearPasscodeOfAnOlderFileIsRewrittenProtected)
{
    const Values old = readBack("version=1160\nsharePasscode=hunter2\n");
    // Reading accepts the clear form as it stands. The change to the protected form happens in the
    // write that follows.
    EXPECT_EQ(old.sharePasscode, "hunter2");
    ASSERT_TRUE(open().write(old));
    EXPECT_EQ(readFile(local()).find("hunter2"), std::string::npos);
    EXPECT_EQ(open().read().sharePasscode, "hunter2");

    // Also when the write sets no passcode of its own.
    readBack("version=1160\nsharePasscode=hunter2\n");
    // These values hold no passcode, so the entry already in the file has to be converted while it
    // is carried over.
    ASSERT_TRUE(open().write(Values()));
    EXPECT_EQ(readFile(local()).find("hunter2"), std::string::npos);
    EXPECT_EQ(open().read().sharePasscode, "hunter2");
}

TEST_F(ConfigurationTest, WithoutAPlaceForTheKeyThePasscodeIsNotStored)
{
    // A file where the data folder should be: no key can be kept, even by root.
    ASSERT_TRUE(writeFile(home + "data", "x"));
    testing::internal::CaptureStdout();
    // The write as a whole still succeeds: only the passcode is left out, and the message names
    // the key file that could not be made.
    ASSERT_TRUE(open().write(everyKey()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Configuration::write: can't keep a key in " + home +
                                                          "data/vranker/passcode.key; the passcode is not stored\n");
    EXPECT_EQ(readFile(local()).find("hunter2"), std::string::npos);
    // The result is an empty text and not a missing field.
    EXPECT_EQ(open().read().sharePasscode, wxString());
}

TEST_F(ConfigurationTest, ALostKeyFileGivesAnEmptyPasscode)
{
    ASSERT_TRUE(open().write(everyKey()));
    // Succeeds only if the earlier write created the key at this path. What stays in the settings
    // is a protected passcode that can no longer be opened.
    ASSERT_EQ(std::remove((home + "data/vranker/passcode.key").c_str()), 0);
    const Values v = open().read();
    EXPECT_EQ(v.sharePasscode, wxString());
    // The loss stays with the passcode, and the other settings are read as before.
    EXPECT_EQ(v.shareAuthor, everyKey().shareAuthor);
}
