// Pooled Csound instances and the streamed chain of Csound finishing effects
// must give exactly what a fresh instance per call, one effect after the
// other, gives: the same samples, the same lengths, the same messages in the
// same order, also when an orchestra's score ends early, when one in a chain
// cannot perform, when a user edits an orchestra between renders, and when
// two renders share the pool at once.
#include "CsoundEffect.h"
#include "CsoundPool.h"
#include "CsoundTestSupport.h"
#include "LoopSlicer.h"
#include "ProgramFolders.h"
#include "RenderScenarios.h"
#include "TestFiles.h"
#include "WrapCSound.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <fcntl.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

using csoundtest::orchestra;
using csoundtest::writeFile;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

class CsoundPoolTest : public testing::Test {
protected:
    void SetUp() override { initCsoundOnce(); }
};

// The same n and seed give the same samples, which lets the tests rebuild an input instead of
// keeping it. The values are whole numbers within the 16-bit range.
std::vector<double> noise(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(-20000, 20000);
    std::vector<double> v(n);
    for (double& x : v)
        x = d(rng);
    return v;
}

// What a wrapper of its own, made for this one call, gives.
void performFresh(const CsoundEffect::Orchestra& o, std::vector<double>& left, std::vector<double>& right)
{
    WrapCSound csound(o.commandLine);
    for (const auto& channel : o.channels)
        csound.addControlChannel(channel.first, channel.second);
    // A failed ASSERT leaves only this helper; the calling test carries on and compares whatever
    // the vectors hold.
    ASSERT_TRUE(csound.perform(&left, &right));
}

// Csound's messages without the lines that time the compile, which differ
// from run to run.
std::string untimed(const std::string& messages)
{
    std::string out;
    size_t start = 0;
    while (start < messages.size()) {
        size_t end = messages.find('\n', start);
        // end points past the newline, so each kept line keeps its own. A last line without a
        // newline runs to the end of the text.
        end = end == std::string::npos ? messages.size() : end + 1;
        const std::string line = messages.substr(start, end - start);
        if (line.find("Elapsed time") == std::string::npos)
            out += line;
        start = end;
    }
    return out;
}

// The chain tests pick from this list by index: 0 equaliser, 1 reverb, 2 declick, 3 enhancer, 4
// pan delay, 5 aux. Keep the order, or their cases run other effects than their descriptions say.
// The aux entry is put together by hand because it has its own command line and failure line and
// no control channels.
std::vector<CsoundEffect::Orchestra> shippedOrchestras()
{
    const wxString csd = getCsdDir();
    return {CsoundEffect::folderOrchestra(csd, "eq.csd",
                                          {{"eq_lowgain", 0.4}, {"eq_highgain", -0.6}, {"eq_midgain", 0.2},
                                           {"eq_cutofflow", 500.0}, {"eq_cutoffhigh", 5000.0}}),
            CsoundEffect::folderOrchestra(csd, "freeverb.csd",
                                          {{"reverb_dry", 0.3}, {"reverb_roomsize", 0.8}, {"reverb_damp", 0.4}}),
            CsoundEffect::folderOrchestra(csd, "declick.csd", {}),
            CsoundEffect::folderOrchestra(csd, "enhance.csd", {}),
            CsoundEffect::folderOrchestra(csd, "pandelay.csd", {{"pandelay_dch1", 0.3}, {"pandelay_dch2", 0.6}}),
            {CsoundEffect::auxCommandLine(getCsdDir() + "vranker_fx_aux.csd"), {}, "!SliceAuxTransformer::transform()"}};
}

} // namespace

TEST_F(CsoundPoolTest, APooledInstanceGivesWhatAFreshOneGives)
{
    // Lengths under a buffer, of exactly one, and of several with a partial
    // last one, in an order that leaves long tails in the instance before
    // short runs.
    const size_t lengths[] = {30000, 100, 4096, 9000, 0, 12345};
    for (const CsoundEffect::Orchestra& o : shippedOrchestras()) {
        SCOPED_TRACE(std::string(o.commandLine.utf8_str()));
        long createdAfterFirst = 0;
        unsigned seed = 1;
        for (size_t n : lengths) {
            // The seed keeps rising, so each run gets new noise in both channels, and sound left
            // over from an earlier run would show up as a difference.
            std::vector<double> left = noise(n, seed++), right = noise(n, seed++);
            std::vector<double> freshLeft = left, freshRight = right;
            performFresh(o, freshLeft, freshRight);
            // Read after performFresh, which creates an instance of its own. Any rise from here on
            // comes from CsoundEffect::run.
            const long created = WrapCSound::createdInstances();
            CaptureStdout();
            CsoundEffect::run(o, &left, &right);
            EXPECT_EQ(GetCapturedStdout(), "");
            EXPECT_EQ(left, freshLeft) << n << " frames";
            EXPECT_EQ(right, freshRight) << n << " frames";
            // The first length may have to create the pooled instance. From the second on the
            // count must not move; createdAfterFirst serves only to tell the two apart.
            if (createdAfterFirst == 0)
                createdAfterFirst = WrapCSound::createdInstances();
            else
                EXPECT_EQ(WrapCSound::createdInstances(), created) << "the pooled instance was not reused";
        }
    }
}

// With ksmps = 32 the score's end at frame 4410 falls inside a control block, between frames 4384
// and 4416. Inputs of 4400 and 4410 frames end in that same block, which makes them the delicate
// lengths here.
TEST_F(CsoundPoolTest, AScoreThatEndsGivesWhatItGaveAtEveryUse)
{
    // A score of 0.1 s (4410 frames): input that outlasts it, that ends in
    // the buffer where the score ends, and that ends before it.
    const std::string path = writeFile(testfiles::scratchDir() + "pool-short.csd",
                                       orchestra("aL, aR ins\nouts aL * 0.5, aR * 2", "i 1 0 0.1"));
    const CsoundEffect::Orchestra o{"csound.exe -d -g " + wxString::FromUTF8(path), {}, "!short"};
    for (size_t n : {size_t(20000), size_t(4500), size_t(4410), size_t(4400), size_t(3000), size_t(8192)}) {
        // The second use gets the same input after the instance may already have played its score
        // to the end, so reuse has to start the score afresh.
        for (int use = 0; use < 2; ++use) {
            std::vector<double> left = noise(n, 7), right = noise(n, 8);
            std::vector<double> freshLeft = left, freshRight = right;
            performFresh(o, freshLeft, freshRight);
            CsoundEffect::run(o, &left, &right);
            EXPECT_EQ(left, freshLeft) << n << " frames, use " << use;
            EXPECT_EQ(right, freshRight) << n << " frames, use " << use;
        }
    }
}

TEST_F(CsoundPoolTest, AnEditedOrchestraIsCompiledAgain)
{
    const std::string path = testfiles::scratchDir() + "pool-edited.csd";
    // The orchestra is described by its path alone, so it stays the same through all three edits.
    // Only the file itself can reveal that it must be compiled again.
    const CsoundEffect::Orchestra o{CsoundEffect::auxCommandLine(wxString::FromUTF8(path)), {}, "!edited"};
    for (double gain : {2.0, 3.0, 0.5}) {
        // std::to_string writes six decimals, so 2.000000, 3.000000 and 0.500000 are equally long
        // and the file size does not change.
        writeFile(path, orchestra("aL, aR ins\nouts aL * " + std::to_string(gain) + ", aR"));
        // The same second, the same size: only the nanoseconds tell the edit.
        const timespec times[2] = {{1700000000, 0}, {1700000000, static_cast<long>(gain * 1000)}};
        // This has to follow the write, which sets a modification time of its own. The gains give
        // 2000, 3000 and 500 nanoseconds.
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        for (int use = 0; use < 2; ++use) {
            std::vector<double> left(5000, 100.0), right(5000, 100.0);
            CsoundEffect::run(o, &left, &right);
            // A constant input of 100 must come out as exactly 200, 300 and 50. A stale instance
            // would still give the value of the gain before.
            EXPECT_EQ(left[2500], 100.0 * gain) << "gain " << gain << ", use " << use;
            EXPECT_EQ(right[2500], 100.0);
        }
    }
}

// A failed compile must not be remembered in a way that changes the report: each later attempt has
// to print the full messages again, not a shortened form, and leave the audio as it was.
TEST_F(CsoundPoolTest, FailuresReadTheSameEveryTime)
{
    const CsoundEffect::Orchestra o = CsoundEffect::folderOrchestra(
        wxString::FromUTF8(testfiles::scratchDir() + "no-such-folder/"), "eq.csd", {});
    std::string first;
    for (int round = 0; round < 3; ++round) {
        std::vector<double> left(100, 1.0), right(100, 2.0);
        CaptureStdout();
        CsoundEffect::run(o, &left, &right);
        // The timing lines are dropped before comparing, since they differ between rounds even
        // when everything else is equal.
        const std::string out = untimed(GetCapturedStdout());
        EXPECT_EQ(out.rfind("!WrapCSound::csoundCompile\n", 0), 0u) << out;
        // The first round supplies the reference, so the comparison below only says something from
        // the second round on.
        if (round == 0)
            first = out;
        EXPECT_EQ(out, first);
        EXPECT_EQ(left, std::vector<double>(100, 1.0));
    }
}

TEST_F(CsoundPoolTest, AChainGivesWhatItsEffectsGiveOneByOne)
{
    const std::vector<CsoundEffect::Orchestra> shipped = shippedOrchestras();
    // This orchestra swaps the channels and its score lasts 0.2 s, or 8820 frames. Of the lengths
    // tried, only 44100 outlasts it; the shorter ones end while it is still playing.
    const std::string shortScore = writeFile(testfiles::scratchDir() + "chain-short.csd",
                                             orchestra("aL, aR ins\nouts aR, aL", "i 1 0 0.2"));
    const std::string mono = writeFile(testfiles::scratchDir() + "chain-mono.csd",
                                       orchestra("a1 inch 1\nout a1", "i 1 0 z", "nchnls = 1"));
    const CsoundEffect::Orchestra missing = CsoundEffect::folderOrchestra(
        wxString::FromUTF8(testfiles::scratchDir() + "no-such-folder/"), "enhance.csd", {});
    const CsoundEffect::Orchestra ending{"csound.exe -d -g " + wxString::FromUTF8(shortScore), {}, "!ending"};
    const CsoundEffect::Orchestra notStereo{"csound.exe -d -g " + wxString::FromUTF8(mono), {}, "!mono"};
    // The chains mix orchestras that work with ones that fail to compile, have the wrong channel
    // count or stop early, placed first or in the middle so that a later effect depends on what
    // they pass on.
    const struct { const char* what; std::vector<CsoundEffect::Orchestra> chain; } cases[] = {
        {"the finishing four", {shipped[0], shipped[1], shipped[2], shipped[3]}},
        {"one that does not compile in the middle", {shipped[0], missing, shipped[3]}},
        {"one that is not stereo first", {notStereo, shipped[1], shipped[5]}},
        {"a score that ends early", {shipped[2], ending, shipped[1]}},
        {"every shipped one", shipped},
    };
    for (const auto& c : cases) {
        for (size_t n : {size_t(44100), size_t(4096), size_t(700), size_t(0)}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(n) + " frames");
            const std::vector<double> inLeft = noise(n, 11), inRight = noise(n, 12);
            std::vector<double> left = inLeft, right = inRight;
            CaptureStdout();
            // The reference: each effect finishes the whole signal before the next one starts on
            // its result.
            for (const CsoundEffect::Orchestra& o : c.chain)
                CsoundEffect::run(o, &left, &right);
            const std::string oneByOne = untimed(GetCapturedStdout());

            // The chain starts from the same untouched input, not from the result above.
            std::vector<double> chainLeft = inLeft, chainRight = inRight;
            CaptureStdout();
            CsoundEffect::runChain(c.chain, &chainLeft, &chainRight, nullptr);
            // Streaming must not let the messages of different effects mix or change places: the
            // text has to match the one-by-one run, failures included.
            EXPECT_EQ(untimed(GetCapturedStdout()), oneByOne);
            EXPECT_EQ(chainLeft, left);
            EXPECT_EQ(chainRight, right);
        }
    }
}

TEST_F(CsoundPoolTest, ACancelledChainStopsEarly)
{
    const std::vector<CsoundEffect::Orchestra> shipped = shippedOrchestras();
    // The flag is set before the call, so the chain finds it at its first check and the outcome
    // does not depend on timing.
    std::atomic<char> cancel{1};
    std::vector<double> left = noise(441000, 1), right = noise(441000, 2);
    CsoundEffect::runChain({shipped[0], shipped[1], shipped[2]}, &left, &right, &cancel);
    // A cancelled chain hands back less than the ten seconds it was given, cut to one length in
    // both channels. Such a result is no finished render, nor is it the original input.
    EXPECT_LT(left.size(), 441000u);
    EXPECT_EQ(left.size(), right.size());
}

TEST_F(CsoundPoolTest, TwoRendersAtOnceShareThePool)
{
    // The background render and a song render on two loop objects, each with
    // a per-slice reverb and the Csound finishing chain.
    auto makeSlicer = [](LoopSlicer& slicer, unsigned seed) {
        // The format and input are filled in before prepare is called on the slicer. dataIn holds
        // 60000 frames for each of the two channels.
        slicer.channels = 2;
        slicer.samplerate = 44100;
        slicer.dataIn = noise(2 * 60000, seed);
        slicer.wav16State = WAV16_HAS_DATA_IN;
        return renderscenarios::prepare(slicer, renderscenarios::kCsound);
    };
    // The references are rendered one after the other, before the second thread exists, so they
    // are free of any sharing. Afterwards the threads only read them.
    std::vector<double> expected[2];
    for (unsigned k = 0; k < 2; ++k) {
        std::atomic<char> cancel{0};
        std::string message;
        // The slicer is given the addresses of cancel and message, so both are declared before it
        // and outlive it.
        LoopSlicer slicer(&cancel, &message, 1024);
        const renderscenarios::Prepared p = makeSlicer(slicer, k + 1);
        ASSERT_TRUE(slicer.vrank(p.slices)) << message;
        expected[k] = slicer.dataOut;
    }
    std::atomic<int> mismatches{0};
    // Each call has its own slicer, flag and message. Besides the pool, the threads share just
    // expected, which is read, and the atomic counter.
    auto renders = [&](unsigned k) {
        std::atomic<char> cancel{0};
        std::string message;
        LoopSlicer slicer(&cancel, &message, 1024);
        const renderscenarios::Prepared p = makeSlicer(slicer, k + 1);
        // Repeating the render on one slicer makes the threads overlap for longer and also
        // requires a second and third vrank to reproduce the first.
        for (int round = 0; round < 3; ++round)
            if (!slicer.vrank(p.slices) || slicer.dataOut != expected[k])
                ++mismatches;
    };
    // The second thread takes input 1 while this one renders input 0. The join must come before
    // mismatches is read, or late mismatches would be missed.
    std::thread other(renders, 1u);
    renders(0);
    other.join();
    EXPECT_EQ(mismatches.load(), 0);
}
