// Whole renders of the default loop in the settings a musician uses (the
// scenarios of RenderScenarios.h), each reporting its real-time factor (loop
// duration over render time), and the same loop through sox with a
// comparable chain. sox runs once after every render of ours, so both see the
// same load on a busy machine; the counters compare the medians of the two.
// A last benchmark renders scenario 3 over a minute-long loop against sox on
// the same minute, and reports the process's peak memory while it renders.
#include "../tests/support/RenderScenarios.h"
#include "DefaultLoop.h"
#include "LoopSlicer.h"
#include "TempFile.h"
#include "WrapCSound.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// Seconds of one sox process over a file with reverb, a three-band
// equaliser, a compander and normalisation, writing nothing; 0 when sox
// cannot be run.
double soxSeconds(const std::string& in)
{
    std::vector<std::string> args = {"sox", "-q", in, "-n", "reverb", "50", "50", "100",
                                     "equalizer", "500", "1q", "+5", "equalizer", "2000", "1q", "-3",
                                     "equalizer", "5000", "1q", "+2",
                                     "compand", "0.01,0.2", "6:-40,-20,-10", "-5", "-90", "0.05",
                                     "norm", "-0.1"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, "sox", nullptr, nullptr, argv.data(), environ) != 0)
        return 0.0;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 0.0;
    return secondsSince(start);
}

// The default loop, or a synthetic stereo loop of the same length when the
// samples folder is missing; `seconds` > 0 repeats it to that length.
void loadLoop(LoopSlicer& slicer, double seconds = 0)
{
    benchloop::loadDefaultLoop(slicer, renderscenarios::kDefaultLoopFrames);
    if (seconds > 0)
        renderscenarios::repeatTo(slicer, seconds);
}

// Renders until the benchmark has enough, running sox on soxInput between
// renders every soxEvery seconds (so that most of our renders, like a
// program's, follow one another) and at least five times in all, and sets
// the counters. soxScale converts sox's time over its input to the length
// of our loop.
void renderAgainstSox(benchmark::State& state, LoopSlicer& slicer, uint32_t slices, const std::string& message,
                      const std::string& soxInput, double soxScale, double soxEvery)
{
    std::vector<double> ours, sox;
    auto runSox = [&] {
        const double s = soxSeconds(soxInput);
        if (s > 0)
            sox.push_back(s);
    };
    auto lastSox = Clock::now();
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!slicer.vrank(slices)) {
            state.SkipWithError(message.c_str());
            return;
        }
        ours.push_back(secondsSince(start));
        benchmark::DoNotOptimize(slicer.dataOut.data());
        if (secondsSince(lastSox) >= soxEvery) {
            state.PauseTiming();
            runSox();
            lastSox = Clock::now();
            state.ResumeTiming();
        }
    }
    while (sox.size() < 5 && soxSeconds(soxInput) > 0)
        runSox();
    const double loopSeconds = static_cast<double>(slicer.dataIn.size()) / slicer.channels / slicer.samplerate;
    const double perRender = median(ours);
    state.counters["loop_s"] = loopSeconds;
    state.counters["ours_ms"] = perRender * 1000.0;
    if (perRender > 0)
        state.counters["realtime_factor"] = loopSeconds / perRender;
    if (!sox.empty()) {
        state.counters["sox_ms"] = median(sox) * soxScale * 1000.0;
        state.counters["ours_over_sox"] = perRender / (median(sox) * soxScale);
    }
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
    // sox renders the default loop; its time is scaled to our loop's length.
    const double loopSeconds = static_cast<double>(slicer.dataIn.size()) / slicer.channels / slicer.samplerate;
    const double defaultLoop = static_cast<double>(kDefaultLoopFrames) / 44100.0;
    renderAgainstSox(state, slicer, prepared.slices, message, benchloop::defaultLoopPath(), loopSeconds / defaultLoop,
                     0.1);
}
BENCHMARK(BM_RenderScenario)
    ->ArgName("scenario")
    ->DenseRange(1, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// The kernel's high-water mark of this process's resident memory, in bytes.
long peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6)) * 1024;
    return 0;
}

// Scenario 3 over the default loop repeated to a minute, against sox on
// the same minute written as a file.
void BM_MinuteLoopFinishing(benchmark::State& state)
{
    using namespace renderscenarios;
    std::atomic<char> cancel{0};
    std::string message;
    LoopSlicer slicer(&cancel, &message, 1024);
    loadLoop(slicer, 60.0);
    const Prepared prepared = prepare(slicer, kFinishing);

    TempFile minute("bench-minute", ".wav");
    Wav16 writer;
    writer.channels = slicer.channels;
    writer.samplerate = slicer.samplerate;
    writer.wav16State = WAV16_HAS_DATA_OUT;
    if (!writer.writeSamples(minute.getNameNarrow(), slicer.dataIn)) {
        state.SkipWithError("can't write the minute-long loop for sox");
        return;
    }
    // Writing 5 to clear_refs starts the high-water mark again from now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = peakResidentBytes();
    renderAgainstSox(state, slicer, prepared.slices, message, minute.getNameNarrow(), 1.0, 0.0);
    state.counters["peak_mb"] = static_cast<double>(peakResidentBytes()) / (1 << 20);
    state.counters["peak_over_start_mb"] = static_cast<double>(peakResidentBytes() - before) / (1 << 20);
}
BENCHMARK(BM_MinuteLoopFinishing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
