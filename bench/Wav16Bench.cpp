// Reading the default loop and saving a render of it, the two file steps of
// opening a loop and of every play or save.
#include "ProgramFolders.h"
#include "TempFile.h"
#include "Wav16.h"

#include <benchmark/benchmark.h>

namespace {

std::string defaultLoop()
{
    return std::string(getSamplesDir().fn_str()) + "Amen_Break.wav";
}

void BM_ReadDefaultLoop(benchmark::State& state)
{
    Wav16 wav;
    for (auto _ : state) {
        if (!wav.read(defaultLoop()))
            state.SkipWithError("default loop missing");
        benchmark::DoNotOptimize(wav.dataIn.data());
    }
}
BENCHMARK(BM_ReadDefaultLoop)->Unit(benchmark::kMillisecond);

void BM_WriteRenderedLoop(benchmark::State& state)
{
    Wav16 wav;
    if (!wav.read(defaultLoop())) {
        state.SkipWithError("default loop missing");
        return;
    }
    wav.dataOut = wav.dataIn;
    wav.wav16State = WAV16_HAS_DATA_OUT;
    TempFile file("", ".wav");
    for (auto _ : state) {
        if (!wav.write(file.getNameNarrow()))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteRenderedLoop)->Unit(benchmark::kMillisecond);

} // namespace
