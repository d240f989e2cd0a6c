// Whole renders of the default loop in the settings a musician uses, each
// reporting its real-time factor (loop duration over render time), and the
// same loop through sox with a comparable chain, timed in the same run, so
// our time over sox's holds on a noisy machine.
//   1. 16 slices, identity map, no effects.
//   2. 16 slices, a shuffled map, every per-slice effect the engine computes
//      itself on four slices each, settings in the middle of their ranges.
//   3. The finishing chain normalize, compress, loudness, master filter with
//      sweep and LFO, distortion, pitch and gate.
//   4. The Csound finishing effects (eq, reverb, declick, enhance) and one
//      Csound effect (the reverb) per slice on 16 slices.
//   5. 32 slices of a 10-second stereo loop with scenario 2's effects.
#include "../tests/support/EffectChains.h"
#include "DefaultLoop.h"
#include "LoopSlicer.h"
#include "WrapCSound.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Seconds of one sox run over the default loop with reverb, a three-band
// equaliser, a compander and normalisation, writing nothing: the best of
// five runs, measured once per process. 0 when sox cannot be run.
double soxSeconds()
{
    static const double seconds = [] {
        const std::string in = benchloop::defaultLoopPath();
        std::vector<std::string> args = {"sox", "-q", in, "-n", "reverb", "50", "50", "100",
                                         "equalizer", "500", "1q", "+5", "equalizer", "2000", "1q", "-3",
                                         "equalizer", "5000", "1q", "+2",
                                         "compand", "0.01,0.2", "6:-40,-20,-10", "-5", "-90", "0.05",
                                         "norm", "-0.1"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        double best = 0;
        for (int run = 0; run < 5; ++run) {
            const auto start = Clock::now();
            pid_t pid;
            if (posix_spawnp(&pid, "sox", nullptr, nullptr, argv.data(), environ) != 0)
                return 0.0;
            int status = 0;
            waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                return 0.0;
            const double t = std::chrono::duration<double>(Clock::now() - start).count();
            best = run == 0 ? t : std::min(best, t);
        }
        return best;
    }();
    return seconds;
}

// The default loop, or a synthetic stereo loop of the same length when the
// samples folder is missing; `seconds` > 0 repeats it to that length.
void loadLoop(LoopSlicer& slicer, double seconds = 0)
{
    benchloop::loadDefaultLoop(slicer, 155647);
    if (seconds > 0) {
        const size_t want = static_cast<size_t>(seconds * slicer.samplerate) * static_cast<size_t>(slicer.channels);
        const std::vector<double> once = slicer.dataIn;
        slicer.dataIn.clear();
        while (slicer.dataIn.size() < want)
            slicer.dataIn.insert(slicer.dataIn.end(), once.begin(), once.end());
        slicer.dataIn.resize(want);
    }
}

// A fixed shuffle of 0 .. n-1 (no silent slices, so every slice is rendered).
std::vector<int> shuffledMap(int n)
{
    std::vector<int> map(static_cast<size_t>(n));
    std::iota(map.begin(), map.end(), 0);
    unsigned seed = 12345;
    for (int i = n - 1; i > 0; --i) {
        seed = seed * 1103515245u + 12345u;
        std::swap(map[static_cast<size_t>(i)], map[(seed >> 16) % static_cast<unsigned>(i + 1)]);
    }
    return map;
}

// Every row the engine computes itself, each on four slices, spread so that
// neighbouring rows touch different slices.
void addEngineRows(LoopSlicer& slicer, uint32_t slices)
{
    const effectchains::Pick mid = effectchains::middlePick();
    uint32_t next = 0;
    for (const std::string& row : effectchains::rowNames()) {
        if (effectchains::isCsound(row))
            continue;
        auto* entry = new SliceTransformerEntry;
        for (uint32_t k = 0; k < 4; ++k)
            entry->positions.push_back((next + k * (slices / 4)) % slices);
        std::sort(entry->positions.begin(), entry->positions.end());
        next = (next + 1) % slices;
        entry->transformer = effectchains::makeRowEffect(row, mid, slicer.channels);
        slicer.addSliceTransformer(entry);
    }
}

void addFinishingChain(LoopSlicer& slicer)
{
    const effectchains::Pick mid = effectchains::middlePick();
    const unsigned samples = static_cast<unsigned>(slicer.dataIn.size());
    for (const char* name : {"normalize", "compress", "loudness"})
        slicer.addFinishingTransformer(effectchains::makeFinishingEffect(name, mid, slicer.channels, samples));
    // The master filter with its sweep and LFO switched on, the rest mid-range.
    int call = 0;
    const effectchains::Pick switchesOn = [&call, mid](int lo, int hi) {
        ++call;
        // The 7th and 10th values asked for are the sweep and LFO switches.
        if (call == 7 || call == 10)
            return 1;
        return mid(lo, hi);
    };
    slicer.addFinishingTransformer(effectchains::makeFinishingEffect("master filter", switchesOn, slicer.channels, samples));
    for (const char* name : {"master distort", "pitch", "gate"})
        slicer.addFinishingTransformer(effectchains::makeFinishingEffect(name, mid, slicer.channels, samples));
}

void addCsoundChains(LoopSlicer& slicer, uint32_t slices)
{
    const effectchains::Pick mid = effectchains::middlePick();
    auto* entry = new SliceTransformerEntry;
    for (uint32_t k = 0; k < slices; ++k)
        entry->positions.push_back(k);
    entry->transformer = effectchains::makeRowEffect("master reverb", mid, slicer.channels);
    slicer.addSliceTransformer(entry);
    const unsigned samples = static_cast<unsigned>(slicer.dataIn.size());
    for (const char* name : {"eq", "master reverb", "declick", "enhance"})
        slicer.addFinishingTransformer(effectchains::makeFinishingEffect(name, mid, slicer.channels, samples));
}

enum Scenario { kPlain = 1, kPerSlice, kFinishing, kCsound, kLongLoop };

void BM_RenderScenario(benchmark::State& state)
{
    const auto scenario = static_cast<Scenario>(state.range(0));
    initCsoundOnce();
    std::atomic<char> cancel{0};
    std::string message;
    LoopSlicer slicer(&cancel, &message, 1024);
    loadLoop(slicer, scenario == kLongLoop ? 10.0 : 0.0);
    const uint32_t slices = scenario == kLongLoop ? 32 : 16;
    std::vector<int> map(slices);
    std::iota(map.begin(), map.end(), 0);
    if (scenario == kPerSlice || scenario == kLongLoop)
        map = shuffledMap(static_cast<int>(slices));
    VrankGridMapper<LoopSlicer::Slice> mapper(map);
    slicer.mapper = &mapper;
    if (scenario == kPerSlice || scenario == kLongLoop)
        addEngineRows(slicer, slices);
    if (scenario == kFinishing)
        addFinishingChain(slicer);
    if (scenario == kCsound)
        addCsoundChains(slicer, slices);

    double rendering = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!slicer.vrank(slices)) {
            state.SkipWithError(message.c_str());
            break;
        }
        rendering += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(slicer.dataOut.data());
    }
    const double loopSeconds = static_cast<double>(slicer.dataIn.size()) / slicer.channels / slicer.samplerate;
    const double perRender = rendering / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["loop_s"] = loopSeconds;
    if (perRender > 0)
        state.counters["realtime_factor"] = loopSeconds / perRender;
    // sox renders the default loop; scale our time to that length for the long loop.
    const double sox = soxSeconds();
    if (sox > 0) {
        state.counters["sox_ms"] = sox * 1000.0;
        const double defaultLoop = 155647.0 / 44100.0;
        state.counters["ours_over_sox"] = perRender * (defaultLoop / loopSeconds) / sox;
    }
}
BENCHMARK(BM_RenderScenario)
    ->ArgName("scenario")
    ->DenseRange(1, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
