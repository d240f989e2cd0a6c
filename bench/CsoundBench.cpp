// Cost of the Csound-rendered effects: each call creates, compiles, performs
// and destroys one Csound instance.
#include "ProgramFolders.h"
#include "SliceAuxTransformer.h"
#include "SliceDeclickTransformer.h"
#include "SliceEnhanceTransformer.h"
#include "SliceEqTransformer.h"
#include "SliceReverbTransformer.h"
#include "WrapCSound.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// About 3.5 s of a stereo drum-like loop: decaying noise hits over a bass tone.
void makeLoop(std::vector<double>& left, std::vector<double>& right, size_t frames)
{
    // Fixed start value, so the noise and the measured work are the same on each run. That line is
    // fed by the generator below, whose unsigned arithmetic wraps by definition.
    left.resize(frames);
    right.resize(frames);
    unsigned seed = 7;
    for (size_t i = 0; i < frames; ++i) {
        // The envelope restarts every 11025 frames, a quarter second at 44.1 kHz, and falls by a
        // factor of e every 1500 frames. At the last frame before a restart it is about
        // exp(-7.35), or 0.0006, so each hit has died away before the next.
        const double hit = std::exp(-static_cast<double>(i % 11025) / 1500.0);
        seed = seed * 1103515245u + 12345u;
        // Sixteen bits of the seed give 0 to 65535, which this maps to -1 up to just under 1.
        const double noise = (static_cast<double>((seed >> 8) & 0xffff) / 32768.0 - 1.0);
        const double bass = std::sin(2.0 * M_PI * 55.0 * static_cast<double>(i) / 44100.0);
        // The peaks add up to at most 18000 on the left and 17000 on the right, inside the 16-bit
        // range.
        left[i] = 12000.0 * hit * noise + 6000.0 * bass;
        right[i] = 11000.0 * hit * noise + 6000.0 * bass;
    }
}

void BM_CsoundFinishingChain(benchmark::State& state)
{
    // Done before the timed loop, so the one-off set-up stays out of the result.
    initCsoundOnce();
    std::vector<double> loopLeft, loopRight;
    makeLoop(loopLeft, loopRight, 154350);
    std::vector<std::unique_ptr<SliceTransformer<double>>> chain;
    // The chain owns each effect. The raw pointer only serves to set the fields and stays valid
    // while the chain lives.
    auto* eq = new SliceEqTransformer;
    eq->lowGain = 0.5;
    eq->midGain = -0.3;
    eq->highGain = 0.2;
    chain.emplace_back(eq);
    chain.emplace_back(new SliceReverbTransformer);
    chain.emplace_back(new SliceDeclickTransformer);
    chain.emplace_back(new SliceEnhanceTransformer);
    auto* aux = new SliceAuxTransformer;
    aux->csdPath = getCsdDir() + "vranker_fx_aux.csd";
    chain.emplace_back(aux);
    for (auto _ : state) {
        // The effects write into the vectors they are given, so each pass starts from a new copy.
        // Without it the chain would process its own output again. The copying is part of the
        // measured time.
        std::vector<double> left = loopLeft, right = loopRight;
        for (auto& effect : chain)
            effect->transform(&left, &right);
        benchmark::DoNotOptimize(left.data());
    }
}
BENCHMARK(BM_CsoundFinishingChain)->Unit(benchmark::kMillisecond);

void BM_CsoundReverbPerSlice16(benchmark::State& state)
{
    initCsoundOnce();
    std::vector<double> loopLeft, loopRight;
    makeLoop(loopLeft, loopRight, 154350);
    // 154350 / 16 gives 9646 whole frames, so len is 10670: each slice runs 1024 frames into the
    // next one.
    const size_t slices = 16, len = loopLeft.size() / slices + 1024;
    SliceReverbTransformer reverb;
    for (auto _ : state) {
        for (size_t s = 0; s < slices; ++s) {
            const size_t from = s * (loopLeft.size() / slices);
            // The last slice starts at 144690 and would end at 155360, past the loop. The clamp
            // ends it at 154350, leaving 9660 frames.
            const size_t to = std::min(loopLeft.size(), from + len);
            std::vector<double> left(loopLeft.begin() + from, loopLeft.begin() + to);
            std::vector<double> right(loopRight.begin() + from, loopRight.begin() + to);
            reverb.transform(&left, &right);
            benchmark::DoNotOptimize(left.data());
        }
    }
}
BENCHMARK(BM_CsoundReverbPerSlice16)->Unit(benchmark::kMillisecond);

// One create, compile and destroy with an empty signal: the fixed cost per call.
void BM_CsoundInstanceOnly(benchmark::State& state)
{
    initCsoundOnce();
    SliceDeclickTransformer declick;
    for (auto _ : state) {
        // Declared inside the loop so that each call gets empty vectors, whatever the one before
        // left in them.
        std::vector<double> left, right;
        declick.transform(&left, &right);
    }
}
BENCHMARK(BM_CsoundInstanceOnly)->Unit(benchmark::kMillisecond);

} // namespace
