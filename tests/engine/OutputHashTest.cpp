// Every output the engine gives for a fixed set of inputs, checked against the
// committed hash table: the render scenarios of the benchmark (rendered twice
// but for the longest, so a render repeats itself exactly), the randomized
// renders without their probes, every effect on its own over short and long,
// mono and stereo signals at several settings, and the real FFT's raw values.
#include "OutputHash.h"
#include "OutputHashTable.h"
#include "ProgramFolders.h"
#include "RandomRenderCase.h"
#include "RealFFT.h"
#include "RenderScenarios.h"
#include "WrapCSound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The shipped default loop, repeated to `seconds` when that is above 0.
void loadDefaultLoop(LoopSlicer& slicer, double seconds = 0)
{
    ASSERT_TRUE(slicer.read(std::string(getSamplesDir().utf8_str()) + "Amen_Break.wav"));
    ASSERT_EQ(slicer.dataIn.size(), 2 * renderscenarios::kDefaultLoopFrames);
    if (seconds > 0)
        renderscenarios::repeatTo(slicer, seconds);
}

struct ScenarioCase {
    renderscenarios::Scenario scenario;
    double seconds;
    const char* name;
    int renders = 2;
};

class ScenarioHashes : public ::testing::TestWithParam<ScenarioCase> {};

TEST_P(ScenarioHashes, RenderAsCommittedEveryTime)
{
    initCsoundOnce();
    const ScenarioCase& c = GetParam();
    std::atomic<char> cancel{0};
    std::string message;
    LoopSlicer slicer(&cancel, &message, 1024);
    loadDefaultLoop(slicer, c.seconds);
    const renderscenarios::Prepared prepared = renderscenarios::prepare(slicer, c.scenario);
    for (int round = 0; round < c.renders; ++round) {
        ASSERT_TRUE(slicer.vrank(prepared.slices)) << message;
        EXPECT_TRUE(outputhash::matchesTable(c.name, slicer.dataOut)) << "render " << round + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioHashes,
                         ::testing::Values(ScenarioCase{renderscenarios::kPlain, 0, "scenario/1"},
                                           ScenarioCase{renderscenarios::kPerSlice, 0, "scenario/2"},
                                           ScenarioCase{renderscenarios::kFinishing, 0, "scenario/3"},
                                           ScenarioCase{renderscenarios::kCsound, 0, "scenario/4"},
                                           ScenarioCase{renderscenarios::kLongLoop, 10, "scenario/5"},
                                           // A long loop takes the spectral effects to FFTs of
                                           // 2^21 points; rendered once, as it takes a while.
                                           ScenarioCase{renderscenarios::kFinishing, 25, "scenario/3 at 25 s", 1}),
                         [](const ::testing::TestParamInfo<ScenarioCase>& info) {
                             return "Scenario" + std::to_string(info.index);
                         });

TEST(RandomRenderHashes, EverySeedRendersAsCommitted)
{
    initCsoundOnce();
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 rng(seed);
        std::atomic<char> cancel{0};
        std::string message;
        LoopSlicer slicer(&cancel, &message, randomrender::kCrossfade);
        const randomrender::Drawn drawn = randomrender::draw(rng, slicer, randomrender::unwrapped());
        ASSERT_TRUE(drawn.allAdded);
        if (drawn.c.frames / drawn.c.slices < randomrender::kCrossfade)
            continue;
        ASSERT_TRUE(slicer.vrank(drawn.c.slices)) << "seed " << seed << ": " << message;
        EXPECT_TRUE(outputhash::matchesTable("random/" + std::to_string(seed), slicer.dataOut)) << drawn.description;
    }
}

// Test signals of one channel: decaying tones over a DC offset, noise and a
// full-scale square, a different mix per channel.
std::vector<double> testSignal(size_t n, int channel)
{
    std::mt19937 rng(static_cast<unsigned>(n * 2 + static_cast<size_t>(channel)));
    std::uniform_int_distribution<int> noise(-3000, 3000);
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i);
        const double tone = 18000.0 * std::exp(-2e-4 * static_cast<double>(i % 11025)) *
                            std::sin((0.031 + 0.007 * channel) * t);
        const double square = (i / 53) % 2 ? 4000.0 : -4000.0;
        x[i] = std::round(std::max(-32768.0, std::min(32767.0, 1200.0 + tone + square + noise(rng))));
    }
    return x;
}

// Names of every effect the chain assembly builds, rows first.
std::vector<std::string> allEffectNames()
{
    std::vector<std::string> names = effectchains::rowNames();
    for (const std::string& name : effectchains::finishingNames())
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    return names;
}

struct NamedPick {
    std::string name;
    effectchains::Pick pick;
};

std::vector<NamedPick> settingPicks()
{
    std::vector<NamedPick> picks = {{"lowest", [](int lo, int) { return lo; }},
                                    {"middle", effectchains::middlePick()},
                                    {"highest", [](int, int hi) { return hi; }}};
    for (unsigned seed : {11u, 22u, 33u}) {
        auto rng = std::make_shared<std::mt19937>(seed);
        picks.push_back({"random " + std::to_string(seed), [rng](int lo, int hi) {
                             return std::uniform_int_distribution<int>(lo, hi)(*rng);
                         }});
    }
    return picks;
}

TEST(EffectHashes, EveryEffectAtSeveralSettingsGivesWhatItGave)
{
    initCsoundOnce();
    const std::vector<size_t> lengths = {100, 1500, 4096, 30011};
    for (const std::string& name : allEffectNames()) {
        for (const NamedPick& p : settingPicks()) {
            outputhash::Hasher hasher;
            for (int channels = 1; channels <= 2; ++channels) {
                for (size_t n : lengths) {
                    std::vector<double> left = testSignal(n, 0);
                    std::vector<double> right = testSignal(n, 1);
                    // A row effect and a finishing effect of one name are built alike.
                    std::unique_ptr<SliceTransformer<double>> effect(
                        effectchains::makeFinishingEffect(name, p.pick, channels, static_cast<unsigned>(n * channels)));
                    if (!effect)
                        effect.reset(effectchains::makeRowEffect(name, p.pick, channels));
                    ASSERT_TRUE(effect) << name;
                    effect->transform(&left, channels == 2 ? &right : nullptr);
                    hasher.addSamples(left);
                    if (channels == 2)
                        hasher.addSamples(right);
                }
            }
            EXPECT_TRUE(outputhash::matchesTable("effect/" + name + "/" + p.name, hasher.value()));
        }
    }
}

TEST(RealFFTHashes, RawValuesStayBitForBit)
{
    outputhash::Hasher hasher;
    auto addBits = [&hasher](const double* v, int n) {
        for (int i = 0; i < n; ++i) {
            uint64_t bits;
            std::memcpy(&bits, &v[i], sizeof bits);
            hasher.addCount(bits);
        }
    };
    for (int n = 2; n <= 1 << 16; n *= 4) {
        RealFFT fft(n);
        std::vector<double> x = testSignal(static_cast<size_t>(n), 0);
        std::vector<double> f(static_cast<size_t>(n));
        fft.forward(f.data(), x.data());
        addBits(f.data(), n);
        fft.inverse(f.data(), x.data());
        addBits(x.data(), n);
        fft.rescale(x.data());
        addBits(x.data(), n);
    }
    EXPECT_TRUE(outputhash::matchesTable("fft/raw", hasher.value()));
}

} // namespace
