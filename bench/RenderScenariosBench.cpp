// Whole renders of the default loop in the settings a musician uses (the
// scenarios of RenderScenarios.h), each reporting its real-time factor (loop
// duration over render time), and the same loop through sox with a
// comparable chain, timed in the same run, so our time over sox's holds on a
// noisy machine.
#include "../tests/support/RenderScenarios.h"
#include "DefaultLoop.h"
#include "LoopSlicer.h"
#include "WrapCSound.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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
    benchloop::loadDefaultLoop(slicer, renderscenarios::kDefaultLoopFrames);
    if (seconds > 0)
        renderscenarios::repeatTo(slicer, seconds);
}

void BM_RenderScenario(benchmark::State& state)
{
    using namespace renderscenarios;
    const auto scenario = static_cast<Scenario>(state.range(0));
    initCsoundOnce();
    std::atomic<char> cancel{0};
    std::string message;
    LoopSlicer slicer(&cancel, &message, 1024);
    loadLoop(slicer, scenario == kLongLoop ? 10.0 : 0.0);
    const Prepared prepared = prepare(slicer, scenario);
    const uint32_t slices = prepared.slices;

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
        const double defaultLoop = static_cast<double>(kDefaultLoopFrames) / 44100.0;
        state.counters["ours_over_sox"] = perRender * (defaultLoop / loopSeconds) / sox;
    }
}
BENCHMARK(BM_RenderScenario)
    ->ArgName("scenario")
    ->DenseRange(1, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
