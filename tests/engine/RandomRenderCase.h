#pragma once
// One randomized render, drawn from a seed: a loop length (often right at the
// crossfade limit), mono or stereo, a slice count, a map with silent slices,
// and lists of every effect with settings inside each control's range (at
// either end of it half of the time). The randomized render test and the
// output-hash test draw the same cases, so a seed names one render in both.
#include "EffectChains.h"
#include "LoopSlicer.h"

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace randomrender {

constexpr uint32_t kCrossfade = 1024;

struct Case {
    int channels = 0;
    uint32_t slices = 0;
    size_t frames = 0;
    std::vector<int> map;
};

inline std::vector<double> makeSignal(std::mt19937& rng, size_t samples)
{
    std::vector<double> x(samples, 0.0);
    switch (rng() % 4) {
    case 0: // silence
        break;
    case 1: // full-scale square, the loudest a 16-bit file can hold
        for (size_t i = 0; i < samples; ++i)
            x[i] = (i / 37) % 2 ? 32767.0 : -32768.0;
        break;
    case 2: { // noise
        std::uniform_int_distribution<int> d(-32768, 32767);
        for (double& v : x)
            v = d(rng);
        break;
    }
    default: // decaying tones with a DC offset
        for (size_t i = 0; i < samples; ++i)
            x[i] = std::round(3000.0 + 20000.0 * std::exp(-1e-4 * static_cast<double>(i % 20000)) *
                                           std::sin(0.05 * static_cast<double>(i)));
        break;
    }
    return x;
}

// Turns an effect into what its list takes: the effect itself, or a wrapper
// that owns it. cancelAtCall is the call on which the case cancels the
// render, -1 for none.
using Wrap = std::function<SliceTransformer<double>*(const std::string& name, SliceTransformer<double>* effect,
                                                     int cancelAtCall)>;

inline Wrap unwrapped()
{
    return [](const std::string&, SliceTransformer<double>* effect, int) { return effect; };
}

struct Drawn {
    Case c;
    std::unique_ptr<VrankGridMapper<LoopSlicer::Slice>> mapper;
    // Whether the effects were given calls on which to cancel.
    bool cancelling = false;
    // False when the slicer refused an effect.
    bool allAdded = true;
    std::string description;
};

// Draws one case from rng into slicer (input loop, map, both lists).
inline Drawn draw(std::mt19937& rng, LoopSlicer& slicer, const Wrap& wrap)
{
    auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const effectchains::Pick pick = [&uniform](int lo, int hi) {
        const int end = uniform(0, 3);
        return end == 0 ? lo : end == 1 ? hi : uniform(lo, hi);
    };

    Drawn d;
    Case& c = d.c;
    c.channels = uniform(1, 2);
    c.slices = static_cast<uint32_t>(uniform(1, 32));
    // Mostly right at the crossfade limit: frames per slice equal to the
    // crossfade, just above it, or one frame short of it.
    const size_t limit = static_cast<size_t>(c.slices) * kCrossfade;
    switch (uniform(0, 4)) {
    case 0: c.frames = limit; break;
    case 1: c.frames = limit + static_cast<size_t>(uniform(1, static_cast<int>(c.slices) * 3)); break;
    case 2: c.frames = limit - 1; break;
    default: c.frames = limit + static_cast<size_t>(uniform(0, 60000 / static_cast<int>(c.slices))) * c.slices +
                        static_cast<size_t>(uniform(0, static_cast<int>(c.slices) - 1));
        break;
    }
    for (uint32_t i = 0; i < c.slices; ++i)
        c.map.push_back(uniform(0, 4) == 0 ? -1 : uniform(0, static_cast<int>(c.slices) - 1));
    if (uniform(0, 5) == 0) // now and then the identity map
        for (uint32_t i = 0; i < c.slices; ++i)
            c.map[i] = static_cast<int>(i);

    slicer.channels = c.channels;
    slicer.samplerate = 44100;
    slicer.dataIn = makeSignal(rng, c.frames * static_cast<size_t>(c.channels));
    slicer.wav16State = WAV16_HAS_DATA_IN;
    d.mapper = std::make_unique<VrankGridMapper<LoopSlicer::Slice>>(c.map);
    slicer.mapper = d.mapper.get();

    // Now and then one effect call cancels the render.
    d.cancelling = uniform(0, 7) == 0;
    std::ostringstream chain;
    chain << (c.channels == 1 ? "mono" : "stereo") << ", " << c.frames << " frames, " << c.slices << " slices, map";
    for (int v : c.map)
        chain << ' ' << v;

    // Csound-rendered effects come in rarely: each call compiles an orchestra.
    const int rowItems = uniform(0, 8);
    for (int k = 0; k < rowItems; ++k) {
        const auto& names = effectchains::rowNames();
        const std::string& name = names[static_cast<size_t>(uniform(0, static_cast<int>(names.size()) - 1))];
        if (effectchains::isCsound(name) && uniform(0, 7) != 0)
            continue;
        auto* entry = new SliceTransformerEntry;
        for (uint32_t pos = 0; pos < c.slices; ++pos)
            if (uniform(0, 2) == 0)
                entry->positions.push_back(pos);
        if (entry->positions.empty())
            entry->positions.push_back(static_cast<uint32_t>(uniform(0, static_cast<int>(c.slices) - 1)));
        if (uniform(0, 9) == 0) // a position past the last slice is passed over
            entry->positions.push_back(c.slices + static_cast<uint32_t>(uniform(0, 3)));
        // The cancelling call is drawn before the effect's settings.
        const int cancelAt = d.cancelling ? uniform(1, 4) : -1;
        entry->transformer = wrap(name, effectchains::makeRowEffect(name, pick, c.channels), cancelAt);
        if (!slicer.addSliceTransformer(entry)) {
            delete entry;
            d.allAdded = false;
        }
        chain << "; row " << name;
    }
    const int finishingItems = uniform(0, 5);
    for (int k = 0; k < finishingItems; ++k) {
        const auto& names = effectchains::finishingNames();
        const std::string& name = names[static_cast<size_t>(uniform(0, static_cast<int>(names.size()) - 1))];
        if (effectchains::isCsound(name) && uniform(0, 7) != 0)
            continue;
        effectchains::Pick finishingPick = pick;
        if (name == "match bpm") {
            // Keep the stretched loop within a few times the input, so the
            // test stays quick: the tempo (the second value) is drawn from
            // those fast enough for that.
            finishingPick = [&, draws = 0](int lo, int hi) mutable {
                if (++draws != 2)
                    return uniform(lo, hi);
                const int slowest = static_cast<int>(2646000.0 * 32 / (4.0 * static_cast<double>(c.frames) + 88200));
                return uniform(std::min(hi, std::max(lo, slowest)), hi);
            };
        }
        const int cancelAt = d.cancelling && uniform(0, 1) ? 1 : -1;
        SliceTransformer<double>* effect = wrap(
            name,
            effectchains::makeFinishingEffect(name, finishingPick, c.channels, static_cast<unsigned>(slicer.dataIn.size())),
            cancelAt);
        if (!slicer.addFinishingTransformer(effect)) {
            delete effect;
            d.allAdded = false;
        }
        chain << "; finishing " << name;
    }
    d.description = chain.str();
    return d;
}

} // namespace randomrender
