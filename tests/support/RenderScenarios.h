#pragma once
// The whole renders the render benchmark times, set up on a loop object that
// already holds its input loop; the output-hash test renders the same ones.
//   1. 16 slices, identity map, no effects.
//   2. 16 slices, a shuffled map, every per-slice effect the engine computes
//      itself on four slices each, settings in the middle of their ranges.
//   3. The finishing chain normalize, compress, loudness, master filter with
//      sweep and LFO, distortion, pitch and gate.
//   4. The Csound finishing effects (eq, reverb, declick, enhance) and one
//      Csound effect (the reverb) per slice on 16 slices.
//   5. 32 slices of a 10-second stereo loop with scenario 2's effects.
#include "EffectChains.h"
#include "LoopSlicer.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace renderscenarios {

enum Scenario { kPlain = 1, kPerSlice, kFinishing, kCsound, kLongLoop };

// Frames of the shipped default loop.
constexpr size_t kDefaultLoopFrames = 155647;

// Repeats the input loop until it lasts the given seconds, cutting the last
// repeat short.
inline void repeatTo(LoopSlicer& slicer, double seconds)
{
    const size_t want = static_cast<size_t>(seconds * slicer.samplerate) * static_cast<size_t>(slicer.channels);
    const std::vector<double> once = slicer.dataIn;
    slicer.dataIn.clear();
    slicer.dataIn.reserve(want + once.size());
    while (slicer.dataIn.size() < want)
        slicer.dataIn.insert(slicer.dataIn.end(), once.begin(), once.end());
    slicer.dataIn.resize(want);
}

// A fixed shuffle of 0 .. n-1 (no silent slices, so every slice is rendered).
inline std::vector<int> shuffledMap(int n)
{
    std::vector<int> map(static_cast<size_t>(n));
    std::iota(map.begin(), map.end(), 0);
    unsigned seed = 12345;
    for (int i = n - 1; i > 0; --i) {
        seed = seed * 1103515245u + 12345u;
        std::swap(map[static_cast<size_t>(i)], map[(seed >> 16) % static_cast<unsigned>(i + 1)]);
    }
    return map;
}

// Every row the engine computes itself, each on four slices, spread so that
// neighbouring rows touch different slices.
inline void addEngineRows(LoopSlicer& slicer, uint32_t slices)
{
    const effectchains::Pick mid = effectchains::middlePick();
    uint32_t next = 0;
    for (const std::string& row : effectchains::rowNames()) {
        if (effectchains::isCsound(row))
            continue;
        auto* entry = new SliceTransformerEntry;
        for (uint32_t k = 0; k < 4; ++k)
            entry->positions.push_back((next + k * (slices / 4)) % slices);
        std::sort(entry->positions.begin(), entry->positions.end());
        next = (next + 1) % slices;
        entry->transformer = effectchains::makeRowEffect(row, mid, slicer.channels);
        slicer.addSliceTransformer(entry);
    }
}

inline void addFinishingChain(LoopSlicer& slicer)
{
    const effectchains::Pick mid = effectchains::middlePick();
    const unsigned samples = static_cast<unsigned>(slicer.dataIn.size());
    for (const char* name : {"normalize", "compress", "loudness"})
        slicer.addFinishingTransformer(effectchains::makeFinishingEffect(name, mid, slicer.channels, samples));
    // The master filter with its sweep and LFO switched on, the rest mid-range.
    int call = 0;
    const effectchains::Pick switchesOn = [&call, mid](int lo, int hi) {
        ++call;
        // The 7th and 10th values asked for are the sweep and LFO switches.
        if (call == 7 || call == 10)
            return 1;
        return mid(lo, hi);
    };
    slicer.addFinishingTransformer(effectchains::makeFinishingEffect("master filter", switchesOn, slicer.channels, samples));
    for (const char* name : {"master distort", "pitch", "gate"})
        slicer.addFinishingTransformer(effectchains::makeFinishingEffect(name, mid, slicer.channels, samples));
}

inline void addCsoundChains(LoopSlicer& slicer, uint32_t slices)
{
    const effectchains::Pick mid = effectchains::middlePick();
    auto* entry = new SliceTransformerEntry;
    for (uint32_t k = 0; k < slices; ++k)
        entry->positions.push_back(k);
    entry->transformer = effectchains::makeRowEffect("master reverb", mid, slicer.channels);
    slicer.addSliceTransformer(entry);
    const unsigned samples = static_cast<unsigned>(slicer.dataIn.size());
    for (const char* name : {"eq", "master reverb", "declick", "enhance"})
        slicer.addFinishingTransformer(effectchains::makeFinishingEffect(name, mid, slicer.channels, samples));
}

struct Prepared {
    std::unique_ptr<VrankGridMapper<LoopSlicer::Slice>> mapper;
    uint32_t slices = 16;
};

// Sets the map and the effect lists of a scenario on a loaded loop; the
// long-loop scenario expects the caller to have repeated the loop to 10 s.
inline Prepared prepare(LoopSlicer& slicer, Scenario scenario)
{
    Prepared p;
    p.slices = scenario == kLongLoop ? 32 : 16;
    std::vector<int> map(p.slices);
    std::iota(map.begin(), map.end(), 0);
    if (scenario == kPerSlice || scenario == kLongLoop)
        map = shuffledMap(static_cast<int>(p.slices));
    p.mapper = std::make_unique<VrankGridMapper<LoopSlicer::Slice>>(map);
    slicer.mapper = p.mapper.get();
    if (scenario == kPerSlice || scenario == kLongLoop)
        addEngineRows(slicer, p.slices);
    if (scenario == kFinishing)
        addFinishingChain(slicer);
    if (scenario == kCsound)
        addCsoundChains(slicer, p.slices);
    return p;
}

} // namespace renderscenarios
