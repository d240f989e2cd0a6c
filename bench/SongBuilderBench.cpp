// Building a song from the rendered default loop: 8 verses, plain and warped
// verse by verse (16 slices, an 8-letter key), the work "save song" does
// between its render and its file dialog.
#include "DefaultLoop.h"
#include "LoopSlicer.h"
#include "SongBuilder.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <numeric>
#include <string>

namespace {

void BM_BuildSong8Verses(benchmark::State& state)
{
    std::atomic<char> cancel{0};
    std::string message;
    LoopSlicer slicer(&cancel, &message, 1024);
    benchloop::loadDefaultLoop(slicer, 154350);
    std::vector<int> pattern(16);
    std::iota(pattern.begin(), pattern.end(), 0);
    VrankGridMapper<LoopSlicer::Slice> mapper(pattern);
    slicer.mapper = &mapper;
    if (!slicer.vrank(16)) {
        state.SkipWithError(message.c_str());
        return;
    }

    SongBuilder::Options options;
    options.verses = 8;
    options.warped = state.range(0) != 0;
    options.warpKey = "hgfedcba";
    options.pattern = pattern;
    std::vector<double> song;
    std::string reason;
    for (auto _ : state) {
        if (!SongBuilder::build(slicer.dataOut, slicer.channels, options, song, reason)) {
            state.SkipWithError(reason.c_str());
            break;
        }
        benchmark::DoNotOptimize(song.data());
    }
    state.counters["song_s"] = static_cast<double>(song.size()) / slicer.channels / 44100.0;
}
BENCHMARK(BM_BuildSong8Verses)->ArgName("warped")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
