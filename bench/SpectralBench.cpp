// The whole-loop spectral and modulation effects of the finishing chain on a
// stereo 44.1 kHz drum loop, reporting seconds of loop rendered per
// second of CPU ("realtime_factor"): above 1 the effect keeps up with playback.
#include "ProgramFolders.h"
#include "RealFFT.h"
#include "SampleMath.h"
#include "SliceCompressTransformer.h"
#include "SliceDelayPhaseTransformer.h"
#include "SliceDelayVariableTransformer.h"
#include "SliceDistortTransformer.h"
#include "SliceFFTTransformer.h"
#include "SliceFFTWindowedTransformer.h"
#include "Wav16.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct Loop {
    std::vector<double> left, right;
    double seconds = 0;
    const char* source = "synthetic loop";
};

// The shipped Amen break when it is beside the binary, else a synthetic
// loop of the same length: kicks, snares and hats over a bass line.
const Loop& loop()
{
    // A static local is filled on the first call and then shared by all benchmarks in the process.
    // The callers fetch it before their timed loops, so neither reading the file nor the synthesis
    // is measured.
    static const Loop l = [] {
        Loop out;
        Wav16 wav;
        const std::string path = std::string((getSamplesDir() + "Amen_Break.wav").utf8_str());
        // A mono or empty file is turned down just like a missing one, because the effects here
        // are set up for two channels.
        if (wav.read(path) && wav.channels == 2 && !wav.dataIn.empty()) {
            SampleMath::deinterleave(wav.dataIn, out.left, out.right);
            // Frames per channel over the sample rate, with 44100 in place of a rate that is not
            // positive.
            out.seconds = static_cast<double>(out.left.size()) / (wav.samplerate > 0 ? wav.samplerate : 44100);
            out.source = "Amen_Break.wav";
            return out;
        }
        const int rate = 44100, n = static_cast<int>(3.5 * rate);
        out.left.resize(n);
        out.right.resize(n);
        unsigned seed = 1;
        for (int i = 0; i < n; ++i) {
            // Time within the current beat: it returns to zero every 22050 frames, so a kick
            // starts each half second.
            const double t = static_cast<double>(i % (rate / 2)) / rate;
            seed = seed * 1664525u + 1013904223u;
            // Dropping nine bits leaves 23, at most 8388607. Divided by 4194304 that is just under
            // 2, so the noise lies from -1 to just under 1.
            const double hiss = static_cast<double>(seed >> 9) / 4194304.0 - 1.0;
            const double kick = std::sin(2 * M_PI * 55 * t) * std::exp(-t * 12);
            // The decay restarts every 0.125 s, which fits four hats exactly into each half-second
            // beat.
            const double hat = hiss * std::exp(-std::fmod(t, 0.125) * 60);
            out.left[i] = 12000 * kick + 4000 * hat;
            // The bass uses the running index instead of t, so its phase does not jump at each
            // beat. It sounds on the right only, which makes the channels differ.
            out.right[i] = 11000 * kick + 5000 * hat + 2000 * std::sin(2 * M_PI * 110 * i / rate);
        }
        out.seconds = 3.5;
        return out;
    }();
    return l;
}

// Takes a factory instead of an effect so that each pass gets a new object, and nothing one pass
// leaves inside an effect reaches the next. Copies and construction happen while the clock is
// paused. The destructors run at the end of the pass with the clock on.
void runEffect(benchmark::State& state, const std::function<std::unique_ptr<SliceTransformer<double>>()>& make)
{
    const Loop& l = loop();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> left = l.left, right = l.right;
        std::unique_ptr<SliceTransformer<double>> effect = make();
        state.ResumeTiming();
        effect->transform(&left, &right);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    state.SetLabel(l.source);
    // kIsRate divides the total by the elapsed time: 100 passes over a 3.5 s loop in 7 s give 50.
    state.counters["realtime_factor"] = benchmark::Counter(l.seconds * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

// Turns hertz into a fraction of a 44.1 kHz sample rate: 22050 becomes 0.5 and 3000 about 0.068.
// It stays fixed even if the loaded file has another rate.
const double HZ = 0.5 / 22050.0;

void BM_Loudness(benchmark::State& state)
{
    runEffect(state, [] {
        return std::make_unique<SliceFFTTransformer>(3, 200 * HZ, 100 * HZ, 5000 * HZ, 1000 * HZ, 2);
    });
}

void BM_LowPass(benchmark::State& state)
{
    runEffect(state, [] { return std::make_unique<SliceFFTTransformer>(0, 0, 0, 3000 * HZ, 500 * HZ, 2); });
}

void BM_Compress(benchmark::State& state)
{
    runEffect(state, [] {
        auto c = std::make_unique<SliceCompressTransformer>();
        c->cutoff = 0.6;
        c->range = 0.3;
        c->channels = 2;
        return c;
    });
}

void BM_MasterFilter(benchmark::State& state)
{
    // Band pass with sweep, sine LFO over 8 cycles and resonance: every stage on.
    runEffect(state, [] {
        return std::make_unique<SliceFFTWindowedTransformer>(2, 0, 1, 300 * HZ, 200 * HZ, 4000 * HZ, 1000 * HZ, 0.5,
                                                             0.5, 8.0, 8u, 2);
    });
}

void BM_MasterDistort(benchmark::State& state)
{
    runEffect(state, [] {
        auto d = std::make_unique<SliceDistortTransformer>();
        d->drive = 1.5;
        d->postGain = 1.0;
        d->threshold = 20000;
        d->passes = static_cast<unsigned>(5);
        // 8000 Hz becomes about 0.181 and the slope of 2000 Hz about 0.045.
        d->filterEdge = 8000 * HZ;
        d->filterSlope = 2000 * HZ;
        d->channels = 2;
        return d;
    });
}

void BM_MasterFlanger(benchmark::State& state)
{
    runEffect(state, [] {
        auto f = std::make_unique<SliceDelayVariableTransformer>();
        f->maxDelay = 256;
        f->feedback = 10;
        f->lfoType = 1;
        // The type number and the function are set separately, both from index 1. Change them
        // together.
        f->lfo = SliceDelayVariableTransformer::lfoFor(1);
        f->gain = 0.5;
        f->depth = 1.0;
        f->lfoPeriods = 1.0;
        return f;
    });
}

void BM_MasterPhaser(benchmark::State& state)
{
    runEffect(state, [] {
        auto p = std::make_unique<SliceDelayPhaseTransformer>();
        // Divided by 22050 directly and not through HZ, so 100 becomes about 0.0045, twice what HZ
        // would give. Don't swap one scale for the other.
        p->delayOffset = 100 / 22050.0;
        p->delayRange = 500 / 22050.0;
        p->lfo = lfoByIndex(1);
        p->mix = 0.7;
        p->lfoPeriods = 1.0;
        p->feedback = 0.5;
        return p;
    });
}

// One 1024-point forward and inverse pair, the windowed filter's unit of work.
void BM_RealFFT1024(benchmark::State& state)
{
    // Built once outside the loop, so only the transforms are timed.
    RealFFT fft(1024);
    // Needs a loop of at least 1024 frames; the synthetic one has 154350.
    std::vector<double> x(loop().left.begin(), loop().left.begin() + 1024), s(1024);
    for (auto _ : state) {
        fft.forward(s.data(), x.data());
        // The inverse runs in place over s. The next forward call fills s from x again, so no
        // scaling or rounding builds up from pass to pass.
        fft.inverse(s.data(), s.data());
        benchmark::DoNotOptimize(s.data());
    }
}

} // namespace

BENCHMARK(BM_Loudness)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LowPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MasterFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MasterDistort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MasterFlanger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MasterPhaser)->Unit(benchmark::kMillisecond);
// Without a unit the library reports nanoseconds, which suits a single short transform pair better
// than milliseconds.
BENCHMARK(BM_RealFFT1024);
