// What the window does on the GUI thread around playback: rebuilding the
// waveform envelopes after each render, and cutting a slice preview.
#include "DefaultLoop.h"
#include "LoopSlicer.h"
#include "SlicePreview.h"
#include "WaveEnvelope.h"

#include <benchmark/benchmark.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

// The default loop rendered once in 16 slices, identity map.
class RenderedLoop {
public:
    // Members are built in the order of their declaration, so message exists before the slicer
    // receives its address. Keep message declared first.
    RenderedLoop() : slicer(nullptr, &message, 1024), mapper(identity())
    {
        benchloop::loadDefaultLoop(slicer, 154350);
        // The slicer holds a plain pointer to a member of this same object. The two live and die
        // together, but a copied or moved object would still point at the old mapper.
        slicer.mapper = &mapper;
        // Rendering here keeps it out of the timed loops. Callers must test ok first, and on
        // failure they pass message on as the reason for skipping.
        ok = slicer.vrank(16);
    }

    std::string message;
    LoopSlicer slicer;
    VrankGridMapper<LoopSlicer::Slice> mapper;
    bool ok = false;

private:
    static std::vector<int> identity()
    {
        std::vector<int> map(16);
        std::iota(map.begin(), map.end(), 0);
        return map;
    }
};

void BM_WaveEnvelopes(benchmark::State& state)
{
    RenderedLoop loop;
    if (!loop.ok) {
        state.SkipWithError(loop.message.c_str());
        return;
    }
    const int cols = static_cast<int>(state.range(0));
    std::vector<double> left, right;
    for (auto _ : state) {
        // The envelopes are rebuilt into the same two vectors on each pass, as they are declared
        // outside the loop. The counter below can therefore read the size left by the last pass.
        WaveEnvelope::build(loop.slicer.dataOut, loop.slicer.channels, cols, left, right);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    state.counters["points"] = static_cast<double>(left.size());
}
BENCHMARK(BM_WaveEnvelopes)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_SlicePreview(benchmark::State& state)
{
    RenderedLoop loop;
    if (!loop.ok) {
        state.SkipWithError(loop.message.c_str());
        return;
    }
    for (auto _ : state) {
        // The returned vector is created and destroyed in each pass, so its allocation belongs to
        // the measured time.
        std::vector<double> samples = SlicePreview::samples(loop.slicer, 5, 10);
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_SlicePreview)->Unit(benchmark::kMicrosecond);

} // namespace
