/*
 * Runs WrapCSound on small orchestra files in a scratch folder and checks what its caller gets
 * back: command line tokens, compile state, processed channels and printed messages. Most tests
 * construct a wrapper from a command line, which compiles at once, then pass two sample vectors to
 * perform, which changes them in place. A refusal must show in the return value and leave both
 * vectors as they were. Instance counts and free thread keys belong to the whole process, so they
 * are compared with a count taken earlier in the same test.
 */
#include "WrapCSound.h"

#include "CsoundTestSupport.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <filesystem>

using csoundtest::orchestra;

namespace {

// How many more thread-local keys the process could still create.
size_t freeThreadKeys()
{
    std::vector<pthread_key_t> keys;
    pthread_key_t key;
    while (pthread_key_create(&key, nullptr) == 0)
        keys.push_back(key);
    // The loop above has used up the process's keys, so all must be given back or the next
    // pthread_key_create anywhere would fail.
    for (pthread_key_t k : keys)
        pthread_key_delete(k);
    return keys.size();
}

} // namespace

using csoundtest::writeFile;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

class WrapCSoundTest : public testing::Test {
protected:
    void SetUp() override { initCsoundOnce(); }

    // A pass-through orchestra in a folder whose name holds a blank; the path
    // is returned escaped for a command line.
    static wxString passThroughPath()
    {
        const std::string dir = testfiles::scratchDir() + "with blank/";
        std::filesystem::create_directories(dir);
        writeFile(dir + "pass.csd", orchestra(csoundtest::passThroughBody));
        wxString escaped = wxString::FromUTF8(dir + "pass.csd");
        // A bare blank would cut the path into two tokens; splitCommandLine puts the blank back
        // only after cutting.
        escaped.Replace(" ", "__SP__");
        return escaped;
    }

    // The path is inserted as it stands, so a caller whose path holds a blank must escape it
    // first.
    static wxString commandLine(const wxString& orc) { return "csound.exe -odac -idac -b 4096 -d -g " + orc; }
};

} // namespace

TEST(WrapCSoundSplit, SplitsAtBlanksAndRestoresEscapedBlanks)
{
    struct Case {
        const char* line;
        std::vector<std::string> tokens;
    };
    // Runs of blanks give no empty tokens, while two markers side by side restore two blanks.
    const Case cases[] = {
        {"csound.exe -d -g x.csd", {"csound.exe", "-d", "-g", "x.csd"}},
        {"   a    b   ", {"a", "b"}},
        {"", {}},
        {"    ", {}},
        {"a\tb c", {"a\tb", "c"}},                 // only the blank separates
        {"/my__SP__loops/eq.csd", {"/my loops/eq.csd"}},
        {"/odd__SP____SP__name/", {"/odd  name/"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapCSound::splitCommandLine(c.line), c.tokens) << "\"" << c.line << "\"";
    EXPECT_EQ(WrapCSound::splitCommandLine(wxString::FromUTF8("/\xc3\xbc__SP__x")),
              (std::vector<std::string>{"/\xc3\xbc x"}));
}

TEST_F(WrapCSoundTest, AcceptsThirtyOneTokensButNotThirtyTwo)
{
    // The program name, 29 flags and the path make 31 tokens; one more flag below makes 32. The
    // path has to stay one token despite its blank, or the first line would already be over the
    // limit.
    wxString line = "csound.exe";
    for (int i = 0; i < 29; ++i)
        line += " -d";
    const wxString orc = passThroughPath();

    CaptureStdout();
    WrapCSound accepted(line + " " + orc);
    GetCapturedStdout();
    EXPECT_TRUE(accepted.isCompiled());

    // Taken while the accepted wrapper is already counted, so only the refused one could raise it.
    const long createdBefore = WrapCSound::createdInstances();
    CaptureStdout();
    WrapCSound refused(line + " -d " + orc);
    std::vector<double> left{1.0, 2.0}, right{3.0, 4.0};
    // Performed before the capture ends, so the empty output covers both the refused construction
    // and the refused perform.
    const bool performed = refused.perform(&left, &right);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_FALSE(refused.hasInstance());
    EXPECT_EQ(WrapCSound::createdInstances(), createdBefore);
    EXPECT_FALSE(performed);
    EXPECT_EQ(left, (std::vector<double>{1.0, 2.0}));

    CaptureStdout();
    refused.printMessages();
    EXPECT_EQ(GetCapturedStdout(), "[no messages]\n");
}

TEST_F(WrapCSoundTest, PassThroughReturnsTheInputExactly)
{
    const wxString orc = passThroughPath();
    // several buffers with a partial last one, less than one buffer, nothing
    for (size_t frames : {size_t(3 * 4096 + 1000), size_t(100), size_t(0)}) {
        // The sides differ in pitch and level, so swapped or mixed channels would fail. The
        // comparison below is exact: even a rounding error in the last bit counts as a change.
        std::vector<double> left = csoundtest::sine(frames, 440.0, 30000.0);
        std::vector<double> right = csoundtest::sine(frames, 97.0, -12345.5);
        const std::vector<double> inLeft = left, inRight = right;
        const long liveBefore = WrapCSound::liveInstances();
        {
            // The inner block destroys the wrapper before the live count is compared.
            WrapCSound csound(commandLine(orc));
            ASSERT_TRUE(csound.isCompiled());
            EXPECT_TRUE(csound.perform(&left, &right));
        }
        EXPECT_EQ(left, inLeft) << frames << " frames";
        EXPECT_EQ(right, inRight) << frames << " frames";
        EXPECT_EQ(WrapCSound::liveInstances(), liveBefore);
    }
}

TEST_F(WrapCSoundTest, ControlChannelsReachTheFirstBuffer)
{
    const std::string path = writeFile(testfiles::scratchDir() + "level.csd",
                                       orchestra("kv chnget \"level\"\naL, aR ins\nouts aL + kv, aR - kv"));
    WrapCSound csound(commandLine(wxString::FromUTF8(path)));
    // Channels are set after compiling and before perform. With silent input the output is the
    // channel value itself, 0 + 250 on the left and 0 - 250 on the right, from the very first
    // sample. A name the orchestra doesn't read must not make perform fail.
    csound.addControlChannel("level", 250.0);
    csound.addControlChannel("not_in_the_orchestra", 1.0);
    std::vector<double> left(5000, 0.0), right(5000, 0.0);
    ASSERT_TRUE(csound.perform(&left, &right));
    EXPECT_EQ(left.front(), 250.0);
    EXPECT_EQ(right.front(), -250.0);
    EXPECT_EQ(left.back(), 250.0);
}

TEST_F(WrapCSoundTest, RefusesUnequalChannelsAndLeavesThemUntouched)
{
    WrapCSound csound(commandLine(passThroughPath()));
    std::vector<double> left{1.0, 2.0, 3.0}, right{4.0, 5.0};
    CaptureStdout();
    EXPECT_FALSE(csound.perform(&left, &right));
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(left, (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_EQ(right, (std::vector<double>{4.0, 5.0}));
    EXPECT_FALSE(csound.perform(&left, nullptr));
}

TEST_F(WrapCSoundTest, ScoreEndingEarlyGivesShorterChannels)
{
    // The note ends after 0.1 seconds, well before the 44100 input frames are used up. That still
    // counts as success, so callers can't rely on the vectors keeping their length.
    const std::string path = writeFile(testfiles::scratchDir() + "short.csd",
                                       orchestra(csoundtest::passThroughBody, "i 1 0 0.1"));
    WrapCSound csound(commandLine(wxString::FromUTF8(path)));
    std::vector<double> left(44100, 1.0), right(44100, 2.0);
    EXPECT_TRUE(csound.perform(&left, &right));
    EXPECT_LT(left.size(), 44100u);
    EXPECT_EQ(left.size(), right.size());
}

TEST_F(WrapCSoundTest, OrchestraWithoutTwoChannelsEachWayIsNotPerformed)
{
    struct Case {
        const char* name;
        const char* header;
        const char* body;
    };
    // The second case has two outputs but a single input, so the input count must be checked on
    // its own. All three compile; the refusal comes from perform.
    const Case cases[] = {
        {"mono.csd", "nchnls = 1", "a1 inch 1\nout a1"},
        {"monoin.csd", "nchnls = 2\nnchnls_i = 1", "a1 inch 1\nouts a1, a1"},
        {"quad.csd", "nchnls = 4", "a1 inch 1\noutq a1, a1, a1, a1"},
    };
    for (const Case& c : cases) {
        const std::string path =
            writeFile(testfiles::scratchDir() + c.name, orchestra(c.body, "i 1 0 z", c.header));
        WrapCSound csound("csound.exe -d -g " + wxString::FromUTF8(path));
        ASSERT_TRUE(csound.isCompiled()) << c.name;
        std::vector<double> left(10000, 7.0), right(10000, -7.0);
        EXPECT_FALSE(csound.perform(&left, &right)) << c.name;
        EXPECT_EQ(left, std::vector<double>(10000, 7.0)) << c.name;
        EXPECT_EQ(right, std::vector<double>(10000, -7.0)) << c.name;
    }
}

TEST_F(WrapCSoundTest, CompileFailurePrintsItsLineThenCsoundsMessagesOnce)
{
    CaptureStdout();
    WrapCSound csound(commandLine(wxString::FromUTF8(testfiles::scratchDir() + "nowhere.csd")));
    const std::string out = GetCapturedStdout();
    EXPECT_FALSE(csound.isCompiled());
    // Unlike a line with too many tokens, a failed compile leaves an instance behind.
    EXPECT_TRUE(csound.hasInstance());
    EXPECT_EQ(out.rfind("!WrapCSound::csoundCompile\n", 0), 0u) << out;
    EXPECT_GT(out.size(), std::string("!WrapCSound::csoundCompile\n").size());

    std::vector<double> left{1.0}, right{2.0};
    EXPECT_FALSE(csound.perform(&left, &right));
    CaptureStdout();
    csound.printMessages();
    // The constructor has already printed the compile messages, so they must not appear again.
    EXPECT_EQ(GetCapturedStdout(), "[no messages]\n");
}

TEST_F(WrapCSoundTest, RepeatedInstancesDoNotUseUpThreadKeys)
{
    const wxString line = commandLine(passThroughPath());
    { WrapCSound warmUp(line); }
    // Counted after one full lifetime, so keys that are created once and kept don't matter. A
    // single key lost per instance would lower the later count by 40.
    const size_t before = freeThreadKeys();
    for (int i = 0; i < 40; ++i) {
        WrapCSound csound(line);
        std::vector<double> left(64, 1.0), right(64, 1.0);
        ASSERT_TRUE(csound.perform(&left, &right));
    }
    EXPECT_GE(freeThreadKeys(), before);
}
