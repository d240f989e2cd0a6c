// Render speed of the default loop: 16 slices, identity map, no effects.
#include "DefaultLoop.h"
#include "LoopSlicer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <string>

namespace {

void BM_RenderDefaultLoop16Slices(benchmark::State& state)
{
    std::atomic<char> cancel{0};
    std::string message;
    LoopSlicer slicer(&cancel, &message, 1024);
    // A synthetic stand-in is 3.5 s long.
    benchloop::loadDefaultLoop(slicer, 154350);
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
