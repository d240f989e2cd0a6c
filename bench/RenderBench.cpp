// Render speed of the default loop: 16 slices, identity map, no effects.
#include "LoopSlicer.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <numeric>
#include <string>

namespace {

std::string exeDir()
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "./";
    std::string path(buf, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

// The shipped default loop, or a synthetic stereo loop of the same size
// (3.5 s at 44.1 kHz) when the samples folder does not hold it.
void loadDefaultLoop(LoopSlicer& slicer)
{
    if (slicer.read(exeDir() + "samples/Amen_Break.wav"))
        return;
    std::fprintf(stderr, "no samples/Amen_Break.wav beside the benchmark: rendering a synthetic loop\n");
    const size_t frames = 154350;
    slicer.channels = 2;
    slicer.samplerate = 44100;
    slicer.dataIn.resize(2 * frames);
    for (size_t f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / 44100.0;
        const double beat = std::exp(-30.0 * std::fmod(t, 0.4375));
        slicer.dataIn[2 * f] = std::round(20000.0 * beat * std::sin(2 * M_PI * 80.0 * t));
        slicer.dataIn[2 * f + 1] = std::round(15000.0 * beat * std::sin(2 * M_PI * 120.0 * t));
    }
    slicer.wav16State = WAV16_HAS_DATA_IN;
}

void BM_RenderDefaultLoop16Slices(benchmark::State& state)
{
    std::atomic<char> cancel{0};
    std::string message;
    LoopSlicer slicer(&cancel, &message, 1024);
    loadDefaultLoop(slicer);
    std::vector<int> map(16);
    std::iota(map.begin(), map.end(), 0);
    VrankGridMapper<LoopSlicer::Slice> mapper(map);
    slicer.mapper = &mapper;

    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!slicer.vrank(16)) {
            state.SkipWithError(message.c_str());
            break;
        }
        benchmark::DoNotOptimize(slicer.dataOut.data());
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    const double seconds =
        static_cast<double>(slicer.dataIn.size()) / slicer.channels / (slicer.samplerate > 0 ? slicer.samplerate : 44100);
    state.counters["loop_s"] = seconds;
    // Loop duration over render time: how many times faster than playback.
    if (elapsed.count() > 0)
        state.counters["realtime_factor"] = seconds * static_cast<double>(state.iterations()) / elapsed.count();
}
BENCHMARK(BM_RenderDefaultLoop16Slices)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
