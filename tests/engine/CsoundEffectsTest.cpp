/*
 * Feeds generated signals through the Csound slice effects and judges them by what comes back: RMS
 * levels, peaks, single samples and the lines printed to stdout. The effects work in place on the
 * vectors they are given, so each test takes its copies or reference levels before the run. Stereo
 * runs that should succeed go through runStereo, which also demands silence on stdout and
 * unchanged lengths. The failure tests capture stdout themselves and check the order of the
 * printed lines and that the audio is untouched.
 */
#include "CsoundEffect.h"
#include "CsoundTestSupport.h"
#include "ProgramFolders.h"
#include "SliceAuxTransformer.h"
#include "SliceDeclickTransformer.h"
#include "SliceDelayPanTransformer.h"
#include "SliceEnhanceTransformer.h"
#include "SliceEqTransformer.h"
#include "SliceReverbTransformer.h"
#include "TestFiles.h"
#include "WrapCSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using csoundtest::rms;
using csoundtest::sine;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

// SetUp runs before each test of the fixture, so initCsoundOnce is called many times in one
// process.
class CsoundEffectsTest : public testing::Test {
protected:
    void SetUp() override { initCsoundOnce(); }
};

// Runs an effect over a stereo signal and checks that it came back whole and
// without a failure line.
void runStereo(SliceTransformer<double>& effect, std::vector<double>& left, std::vector<double>& right)
{
    const size_t frames = left.size();
    CaptureStdout();
    effect.transform(&left, &right);
    // The capture has to end before the first EXPECT, because gtest prints its own failure reports
    // to stdout and they would otherwise be swallowed.
    const std::string out = GetCapturedStdout();
    EXPECT_EQ(out, "");
    EXPECT_EQ(left.size(), frames);
    EXPECT_EQ(right.size(), frames);
}

} // namespace

TEST_F(CsoundEffectsTest, CommandLines)
{
    // Blanks separate arguments in these command lines, so a blank inside a path travels as __SP__
    // and is turned back when the line is split. "/opt/my loops/csd/eq.csd" thus stays one
    // argument.
    EXPECT_EQ(CsoundEffect::folderCommandLine("/opt/my loops/csd/", "eq.csd"),
              "csound.exe -odac -idac -b 4096 -d -g /opt/my__SP__loops/csd/eq.csd");
    EXPECT_EQ(CsoundEffect::auxCommandLine("/home/a b/vranker_fx_aux.csd"),
              "csound.exe -d -g /home/a__SP__b/vranker_fx_aux.csd");
    EXPECT_EQ(WrapCSound::splitCommandLine(CsoundEffect::folderCommandLine("/opt/my loops/csd/", "eq.csd"))
                  .back(),
              "/opt/my loops/csd/eq.csd");
    // Without a path just csound.exe, -d and -g are left; the missing path must not show up as an
    // empty fourth argument.
    EXPECT_EQ(WrapCSound::splitCommandLine(CsoundEffect::auxCommandLine("")).size(), 3u);
}

TEST_F(CsoundEffectsTest, MonoLoopPassesEveryEffectUnchanged)
{
    std::vector<std::unique_ptr<SliceTransformer<double>>> effects;
    effects.emplace_back(new SliceEqTransformer);
    effects.emplace_back(new SliceReverbTransformer);
    effects.emplace_back(new SliceDeclickTransformer);
    effects.emplace_back(new SliceEnhanceTransformer);
    effects.emplace_back(new SliceDelayPanTransformer);
    // The vector takes ownership at emplace_back below; this plain pointer only keeps the concrete
    // type at hand and is valid as long as effects lives.
    auto* aux = new SliceAuxTransformer;
    aux->csdPath = getCsdDir() + "vranker_fx_aux.csd";
    effects.emplace_back(aux);
    // The indices and unchecked casts repeat the order of the emplace_back calls above. Inserting
    // or moving an effect there means changing these lines too, or a cast names the wrong type.
    static_cast<SliceEqTransformer*>(effects[0].get())->channels = 1;
    static_cast<SliceReverbTransformer*>(effects[1].get())->channels = 1;
    static_cast<SliceDeclickTransformer*>(effects[2].get())->channels = 1;
    static_cast<SliceEnhanceTransformer*>(effects[3].get())->channels = 1;
    static_cast<SliceDelayPanTransformer*>(effects[4].get())->channels = 1;
    aux->channels = 1;

    const std::vector<double> signal = sine(5000, 300.0, 20000.0);
    // Equal samples alone would not show whether Csound ran. The instance counter, compared again
    // after the loop, shows that a mono loop does not even create an instance.
    const long createdBefore = WrapCSound::createdInstances();
    for (auto& effect : effects) {
        std::vector<double> mono = signal;
        CaptureStdout();
        // A mono loop has no right channel, so the effects must cope with a null pointer here.
        effect->transform(&mono, nullptr);
        EXPECT_EQ(GetCapturedStdout(), "");
        EXPECT_EQ(mono, signal);
    }
    EXPECT_EQ(WrapCSound::createdInstances(), createdBefore);
}

// Three ways to end up without an orchestra: a folder that does not exist, an aux path into that
// folder, and an aux effect whose path was not set. They differ in the failure line but share the
// shape of the output.
TEST_F(CsoundEffectsTest, MissingOrchestraReportsInOrderAndLeavesAudioUnchanged)
{
    const std::vector<double> inLeft = sine(3000, 100.0, 9000.0), inRight = sine(3000, 150.0, 9000.0);
    struct Case {
        const char* what;
        std::function<void(std::vector<double>*, std::vector<double>*)> run;
        std::string failureLine;
    };
    // The blank in the folder name is deliberate: it takes the path through the escaping as well
    // as through the failure.
    const std::string missingDir = testfiles::scratchDir() + "no csd/";
    const Case cases[] = {
        {"folder orchestra",
         [&](std::vector<double>* l, std::vector<double>* r) {
             CsoundEffect::runFolderOrchestra(wxString::FromUTF8(missingDir), "eq.csd",
                                              {{"eq_lowgain", 1.0}}, l, r);
         },
         "!WrapCSound::perform\n"},
        {"aux orchestra",
         [&](std::vector<double>* l, std::vector<double>* r) {
             SliceAuxTransformer aux;
             aux.csdPath = wxString::FromUTF8(missingDir + "vranker_fx_aux.csd");
             aux.transform(l, r);
             // The blank in "no csd" stays escaped in the field afterwards.
             EXPECT_EQ(aux.csdPath, CsoundEffect::escapeBlanks(wxString::FromUTF8(missingDir)) +
                                        "vranker_fx_aux.csd");
             EXPECT_TRUE(aux.csdPath.Contains("__SP__"));
         },
         "!SliceAuxTransformer::transform()\n"},
        {"aux with no path",
         [&](std::vector<double>* l, std::vector<double>* r) {
             SliceAuxTransformer aux;
             aux.transform(l, r);
         },
         "!SliceAuxTransformer::transform()\n"},
    };
    for (const Case& c : cases) {
        std::vector<double> left = inLeft, right = inRight;
        CaptureStdout();
        c.run(&left, &right);
        const std::string out = GetCapturedStdout();
        const std::string compileLine = "!WrapCSound::csoundCompile\n";
        // The expected output is the compile line, then Csound's own messages, then this tail. The
        // text in between is not compared, only required to exist.
        const std::string tail = c.failureLine + "[no messages]\n";
        EXPECT_EQ(out.rfind(compileLine, 0), 0u) << c.what << ":\n" << out;
        // This must be an ASSERT: if out were shorter than tail, the subtraction in the next check
        // would wrap around and substr would throw.
        ASSERT_GT(out.size(), compileLine.size() + tail.size()) << c.what << ": Csound's messages missing";
        EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << c.what << ":\n" << out;
        EXPECT_EQ(left, inLeft) << c.what;
        EXPECT_EQ(right, inRight) << c.what;
    }
}

TEST_F(CsoundEffectsTest, AuxOrchestraWithWrongChannelCountsPassesAudioThrough)
{
    // The third argument replaces the default "nchnls = 2", which makes this orchestra mono. It
    // also doubles its input, so any of its output reaching the vectors would show in the
    // comparison below.
    const std::string path = csoundtest::writeFile(
        testfiles::scratchDir() + "aux_mono.csd",
        csoundtest::orchestra("a1 inch 1\nout a1 * 2", "i 1 0 z", "nchnls = 1"));
    SliceAuxTransformer aux;
    aux.csdPath = wxString::FromUTF8(path);
    std::vector<double> left = sine(6000, 200.0, 5000.0), right = sine(6000, 210.0, 5000.0);
    const std::vector<double> inLeft = left, inRight = right;
    CaptureStdout();
    aux.transform(&left, &right);
    const std::string out = GetCapturedStdout();
    // Here the effect's own line comes first, with no compile line before it: the orchestra
    // compiles, and it is its channel count that gets it rejected.
    EXPECT_EQ(out.rfind("!SliceAuxTransformer::transform()\n", 0), 0u) << out;
    EXPECT_EQ(left, inLeft);
    EXPECT_EQ(right, inRight);
}

TEST_F(CsoundEffectsTest, EqualiserGainsRaiseAndCutTheirBands)
{
    const size_t frames = 44100;
    struct Case {
        double hz, low, mid, high;
        double minRatio, maxRatio;
    };
    // A gain g should scale its band by about 1 + g, and the limits lie around that: 0.5 gives 1.5
    // (1.4 to 1.6), -0.5 gives 0.5 (0.45 to 0.55) and -1 gives 0.
    const Case cases[] = {
        {100.0, 0.5, 0.0, 0.0, 1.4, 1.6},    // the low gain raises a low sine
        {100.0, 0.0, 0.8, 0.8, 0.95, 1.05},  // other bands leave it alone
        {1500.0, 0.0, -0.5, 0.0, 0.45, 0.55},
        {12000.0, 0.0, 0.0, -1.0, 0.0, 0.1}, // -1 removes the band
        {1500.0, 0.0, 0.0, 0.0, 0.98, 1.02}, // all gains 0: flat
    };
    for (const Case& c : cases) {
        SliceEqTransformer eq;
        eq.lowGain = c.low;
        eq.midGain = c.mid;
        eq.highGain = c.high;
        std::vector<double> left = sine(frames, c.hz, 8000.0), right = sine(frames, c.hz, 4000.0);
        // Measuring from frame 4410, 0.1 s in, keeps the filters' onset out of the ratio.
        const double before = rms(left, 4410);
        runStereo(eq, left, right);
        const double ratio = rms(left, 4410) / before;
        EXPECT_GT(ratio, c.minRatio) << c.hz << " Hz";
        EXPECT_LT(ratio, c.maxRatio) << c.hz << " Hz";
        // The right sine has half the left's amplitude, so before / 2 is its level before the run.
        // Both channels must be scaled by the same factor.
        EXPECT_NEAR(rms(right, 4410) / (before / 2), ratio, 0.01) << "right channel";
    }
}

TEST_F(CsoundEffectsTest, ReverbLengthensAnImpulse)
{
    SliceReverbTransformer reverb;
    reverb.roomSize = 0.5;
    reverb.damp = 0.5;
    reverb.dry = 0.75;
    std::vector<double> left(44100, 0.0), right(44100, 0.0);
    left[100] = right[100] = 20000.0;
    runStereo(reverb, left, right);
    EXPECT_NEAR(left[100], 15000.0, 500.0); // the dry share, undelayed
    EXPECT_GT(rms(left, 4410, 22050), 5.0);  // a tail 0.1 s to 0.5 s later
    EXPECT_GT(rms(right, 4410, 22050), 5.0);

    // The copy keeps damp and dry, so the room size is the only difference between the two runs.
    SliceReverbTransformer bigger = reverb;
    bigger.roomSize = 0.9;
    std::vector<double> left2(44100, 0.0), right2(44100, 0.0);
    left2[100] = right2[100] = 20000.0;
    runStereo(bigger, left2, right2);
    // left still holds the smaller room's output. Over the second half second the larger room must
    // ring more than twice as loud.
    EXPECT_GT(rms(left2, 22050, 44100), 2.0 * rms(left, 22050, 44100));
}

TEST_F(CsoundEffectsTest, DeclickShrinksASpikeAndLeavesTheRestAlone)
{
    const size_t frames = 44100;
    std::vector<double> left = sine(frames, 200.0, 8000.0), right = sine(frames, 200.0, 8000.0, 1.0);
    const std::vector<double> cleanLeft = left;
    // The spike is added after cleanLeft was copied, so the copy is the reference for both the
    // repair and the untouched samples.
    left[30000] += 12000.0;
    SliceDeclickTransformer declick;
    runStereo(declick, left, right);
    EXPECT_LT(std::fabs(left[30000] - cleanLeft[30000]), 3000.0);
    double elsewhere = 0.0;
    // The range skips the first 0.1 s and stops ten samples short of the spike, where the repair
    // may begin to show.
    for (size_t i = 4410; i < 29990; ++i)
        elsewhere = std::max(elsewhere, std::fabs(left[i] - cleanLeft[i]));
    EXPECT_LT(elsewhere, 1.0);
}

TEST_F(CsoundEffectsTest, EnhancerWidensTheStereoImage)
{
    const size_t frames = 44100;
    std::vector<double> left = sine(frames, 1000.0, 8000.0), right = sine(frames, 1000.0, 4000.0);
    // The sines are in phase with amplitudes 8000 and 4000, so the side signal (left minus right)
    // has amplitude 4000 and the mid signal (left plus right) 12000. Widening must raise the first
    // by over 30 percent and keep the second within 5.
    auto side = [](const std::vector<double>& l, const std::vector<double>& r) {
        std::vector<double> s(l.size());
        for (size_t i = 0; i < l.size(); ++i)
            s[i] = l[i] - r[i];
        return s;
    };
    auto mid = [](const std::vector<double>& l, const std::vector<double>& r) {
        std::vector<double> m(l.size());
        for (size_t i = 0; i < l.size(); ++i)
            m[i] = l[i] + r[i];
        return m;
    };
    // Taken before the run, since the effect overwrites both vectors.
    const double sideBefore = rms(side(left, right), 4410), midBefore = rms(mid(left, right), 4410);
    SliceEnhanceTransformer enhance;
    runStereo(enhance, left, right);
    EXPECT_GT(rms(side(left, right), 4410) / sideBefore, 1.3);
    EXPECT_NEAR(rms(mid(left, right), 4410) / midBefore, 1.0, 0.05);
}

TEST_F(CsoundEffectsTest, PanDelayEchoesLeftThenRight)
{
    // No field is set, so the echo positions below hold for the effect as constructed; other
    // default delay times would move them.
    SliceDelayPanTransformer pan;
    std::vector<double> left(44100, 0.0), right(44100, 0.0);
    left[0] = right[0] = 20000.0;
    runStereo(pan, left, right);
    EXPECT_NEAR(left[0], 20000.0, 1e-9); // the dry signal passes unchanged
    const size_t first = 13230, second = 26460; // 0.3 s and 0.6 s
    EXPECT_GT(std::fabs(left[first]), 3.0 * std::fabs(right[first]));
    EXPECT_GT(std::fabs(right[second]), std::fabs(left[second]));
    EXPECT_GT(std::fabs(left[first]), 1000.0);
    // Starting at frame 100 leaves out the dry impulse at frame 0, and the end stays ten frames
    // clear of the echo at 13230.
    EXPECT_LT(rms(left, 100, first - 10), 1.0); // nothing before the first echo
}

TEST_F(CsoundEffectsTest, ShippedAuxOrchestraSaturatesGently)
{
    SliceAuxTransformer aux;
    aux.csdPath = getCsdDir() + "vranker_fx_aux.csd";
    // One channel is loud and the other quiet, so a single run shows both ends of the curve. The
    // left peak of 30000 must lose more than 1000 but less than 5000, while the right level may
    // change by 1 percent at most.
    std::vector<double> left = sine(20000, 200.0, 30000.0), right = sine(20000, 200.0, 3000.0);
    const std::vector<double> inRight = right;
    runStereo(aux, left, right);
    double peak = 0.0;
    for (double v : left)
        peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 29000.0); // loud peaks are rounded off
    EXPECT_GT(peak, 25000.0);
    EXPECT_NEAR(rms(right) / rms(inRight), 1.0, 0.01); // quiet signals barely change
}
