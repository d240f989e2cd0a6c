// One pass of each level, time and pitch effect over a stereo slice of a
// typical size (one sixteenth of a two-second loop at 44.1 kHz) and over a
// whole joined loop for the finishing effects.
#include "SliceBitCrushTransformer.h"
#include "SliceBpmTransformer.h"
#include "SliceDownSampleTransformer.h"
#include "SliceFadeTransformer.h"
#include "SliceGateTransformer.h"
#include "SliceNormalizeTransformer.h"
#include "SlicePitchTransformer.h"
#include "SliceRetriggerTransformer.h"
#include "SliceTapestopTransformer.h"
#include "SliceTremoloTransformer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {
// A sine of amplitude 20000 that advances 0.01 radian per frame, so one period is about 628
// frames, or 70 Hz at 44.1 kHz.
std::vector<double> signal(size_t n, double phase)
{
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = 20000.0 * std::sin(0.01 * static_cast<double>(i) + phase);
    return x;
}

// Times the effect on fresh copies, since transform works on the vectors in place and may leave
// them changed in content or length. The same effect object serves all passes, so its settings
// must be complete before the call.
void runEffect(benchmark::State& state, SliceTransformer<double>& effect, size_t n)
{
    // The phase offset of one radian makes the two channels differ.
    const std::vector<double> l0 = signal(n, 0.0), r0 = signal(n, 1.0);
    for (auto _ : state) {
        std::vector<double> l = l0, r = r0;
        effect.transform(&l, &r);
        benchmark::DoNotOptimize(l.data());
        benchmark::DoNotOptimize(r.data());
    }
    // Counts the input samples of both channels, so the rate stays tied to the input even when an
    // effect returns another length.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(2 * n));
}

// One sixteenth of kLoop: 88200 / 16 is 5512.5, cut to whole frames. Change the two together.
constexpr size_t kSlice = 5512;
constexpr size_t kLoop = 88200;

// The count covers the samples of both channels together, 176400, while runEffect takes frames per
// channel.
void BM_Gate(benchmark::State& s) { SliceGateTransformer e; e.count = 2 * kLoop; runEffect(s, e, kLoop); }
void BM_Normalize(benchmark::State& s) { SliceNormalizeTransformer e(1.0, 2); runEffect(s, e, kLoop); }
void BM_Fade(benchmark::State& s) { SliceFadeTransformer e; e.length = 4000; runEffect(s, e, kSlice); }
void BM_Tremolo(benchmark::State& s) { SliceTremoloTransformer e; e.depth = 1; e.periods = 4; runEffect(s, e, kSlice); }
void BM_BitCrush(benchmark::State& s) { SliceBitCrushTransformer e; runEffect(s, e, kSlice); }
void BM_DownSample(benchmark::State& s) { SliceDownSampleTransformer e; e.blockSize = 8; runEffect(s, e, kSlice); }
void BM_Retrigger(benchmark::State& s) { SliceRetriggerTransformer e; e.repeats = 2; runEffect(s, e, kSlice); }
void BM_Tapestop(benchmark::State& s) { SliceTapestopTransformer e; runEffect(s, e, kSlice); }
void BM_Pitch(benchmark::State& s) { SlicePitchTransformer e(-7, 2); runEffect(s, e, kLoop); }
// Four beats at 110 per minute last 4 * 60 / 110, about 2.18 s, against the 2 s of the input, so
// the target differs from the length that goes in.
void BM_Bpm(benchmark::State& s) { SliceBpmTransformer e; e.targetLength = SliceBpmTransformer::lengthOfBeats(4, 110); runEffect(s, e, kLoop); }
} // namespace

BENCHMARK(BM_Gate);
BENCHMARK(BM_Normalize);
BENCHMARK(BM_Fade);
BENCHMARK(BM_Tremolo);
BENCHMARK(BM_BitCrush);
BENCHMARK(BM_DownSample);
BENCHMARK(BM_Retrigger);
BENCHMARK(BM_Tapestop);
BENCHMARK(BM_Pitch);
BENCHMARK(BM_Bpm);
