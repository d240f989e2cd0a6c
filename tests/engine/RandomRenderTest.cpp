// Randomized renders: random loop lengths (many right at the crossfade
// limit), mono and stereo, random slice counts, random maps with silent
// slices, and random lists of every effect with settings drawn inside each
// control's range. Every render must end without an error, with finite
// samples, the output length the slice lengths add up to, and the state and
// message the render rules give. Seeded, so a failure repeats.
#include "EffectChains.h"
#include "LoopSlicer.h"
#include "WrapCSound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCrossfade = 1024;

// Runs an effect and records what it hands back: the channel lengths after
// every call, and the first call that left a sample that is not finite.
class Probe : public SliceTransformer<double> {
public:
    Probe(std::string name, SliceTransformer<double>* inner, std::atomic<char>* cancel, int cancelAtCall)
        : name(std::move(name)), inner(inner), cancel(cancel), cancelAtCall(cancelAtCall)
    {
    }

    void transform(std::vector<double>* left, std::vector<double>* right) override
    {
        lengthsIn.emplace_back(left->size(), right ? right->size() : 0);
        inner->transform(left, right);
        lengthsOut.emplace_back(left->size(), right ? right->size() : 0);
        if (badSample.empty()) {
            for (const std::vector<double>* ch : {left, right})
                if (ch)
                    for (double v : *ch)
                        if (!std::isfinite(v)) {
                            badSample = name + " left a sample of " + std::to_string(v);
                            break;
                        }
        }
        if (++calls == cancelAtCall)
            cancel->store(1);
    }

    std::string name;
    std::unique_ptr<SliceTransformer<double>> inner;
    std::atomic<char>* cancel;
    int cancelAtCall;
    int calls = 0;
    std::vector<std::pair<size_t, size_t>> lengthsIn;
    std::vector<std::pair<size_t, size_t>> lengthsOut;
    std::string badSample;
};

struct Case {
    int channels;
    uint32_t slices;
    size_t frames;
    std::vector<int> map;
};

std::vector<double> makeSignal(std::mt19937& rng, size_t samples)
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

class RandomRender : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomRender, RendersEveryRandomChainSafely)
{
    initCsoundOnce();
    std::mt19937 rng(GetParam());
    auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Settings sit at either end of their range half of the time: the ends
    // are where effects misbehave.
    const effectchains::Pick pick = [&uniform](int lo, int hi) {
        const int end = uniform(0, 3);
        return end == 0 ? lo : end == 1 ? hi : uniform(lo, hi);
    };

    Case c;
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

    std::atomic<char> cancel{0};
    std::string message = "left by the caller";
    LoopSlicer slicer(&cancel, &message, kCrossfade);
    slicer.channels = c.channels;
    slicer.samplerate = 44100;
    slicer.dataIn = makeSignal(rng, c.frames * static_cast<size_t>(c.channels));
    slicer.wav16State = WAV16_HAS_DATA_IN;
    VrankGridMapper<LoopSlicer::Slice> mapper(c.map);
    slicer.mapper = &mapper;

    // Now and then one effect call cancels the render.
    const bool cancelling = uniform(0, 7) == 0;
    std::ostringstream chain;
    chain << (c.channels == 1 ? "mono" : "stereo") << ", " << c.frames << " frames, " << c.slices << " slices, map";
    for (int v : c.map)
        chain << ' ' << v;

    // Csound-rendered effects come in rarely: each call compiles an orchestra.
    std::vector<Probe*> rowProbes;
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
        auto* probe = new Probe(name, effectchains::makeRowEffect(name, pick, c.channels), &cancel,
                                cancelling ? uniform(1, 4) : -1);
        entry->transformer = probe;
        ASSERT_TRUE(slicer.addSliceTransformer(entry));
        rowProbes.push_back(probe);
        chain << "; row " << name;
    }
    std::vector<Probe*> finishingProbes;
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
        auto* probe = new Probe(name,
                                effectchains::makeFinishingEffect(name, finishingPick, c.channels,
                                                                  static_cast<unsigned>(slicer.dataIn.size())),
                                &cancel, cancelling && uniform(0, 1) ? 1 : -1);
        ASSERT_TRUE(slicer.addFinishingTransformer(probe));
        finishingProbes.push_back(probe);
        chain << "; finishing " << name;
    }
    SCOPED_TRACE(chain.str());

    bool ok = false;
    ASSERT_NO_THROW(ok = slicer.vrank(c.slices));

    if (c.frames / c.slices < kCrossfade) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(message, "can't vrank loop into requested number of slices");
        EXPECT_EQ(slicer.getState(), WAV16_HAS_DATA_IN);
        return;
    }
    if (cancel.load()) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(message, "left by the caller");
        EXPECT_NE(slicer.getState(), WAV16_HAS_DATA_OUT);
        return;
    }
    ASSERT_TRUE(ok) << message;
    EXPECT_EQ(message, "left by the caller");
    EXPECT_EQ(slicer.getState(), WAV16_HAS_DATA_OUT);

    for (const Probe* p : rowProbes)
        EXPECT_EQ(p->badSample, "");
    for (const Probe* p : finishingProbes)
        EXPECT_EQ(p->badSample, "");
    for (size_t i = 0; i < slicer.dataOut.size(); ++i)
        ASSERT_TRUE(std::isfinite(slicer.dataOut[i])) << "sample " << i;

    // The slice lengths the join receives: fresh cuts, mapped, then each
    // effect call replaces the length at its position.
    const size_t len = c.frames / c.slices;
    std::vector<size_t> cut(c.slices, len + kCrossfade);
    cut.back() = c.frames - (c.slices - 1) * len + kCrossfade;
    std::vector<std::pair<size_t, size_t>> sizes(c.slices);
    for (uint32_t i = 0; i < c.slices; ++i) {
        const size_t n = c.map[i] < 0 ? (cut[0] + 1) / 2 * 2 : cut[static_cast<size_t>(c.map[i])];
        sizes[i] = {n, c.channels == 2 ? n : 0};
    }
    for (size_t e = 0; e < slicer.sliceTransformers.size(); ++e) {
        const SliceTransformerEntry* entry = slicer.sliceTransformers[e];
        const Probe* p = rowProbes[e];
        std::vector<uint32_t> valid;
        for (uint32_t pos : entry->positions)
            if (pos < c.slices)
                valid.push_back(pos);
        ASSERT_EQ(p->lengthsIn.size(), valid.size());
        for (size_t k = 0; k < valid.size(); ++k) {
            EXPECT_EQ(p->lengthsIn[k], sizes[valid[k]]) << p->name;
            sizes[valid[k]] = p->lengthsOut[k];
            if (!effectchains::changesLength(p->name)) {
                EXPECT_EQ(p->lengthsOut[k], p->lengthsIn[k]) << p->name;
            }
        }
    }
    size_t joined = 0;
    for (const auto& s : sizes) {
        if (c.channels == 2) {
            ASSERT_EQ(s.first, s.second) << "per-slice effects left the channels unequal";
        }
        ASSERT_GE(s.first, kCrossfade);
        joined += s.first - kCrossfade;
    }

    // Fresh slices in their own order join back to the loop's length.
    bool identity = true;
    for (uint32_t i = 0; i < c.slices; ++i)
        identity = identity && c.map[i] == static_cast<int>(i);
    for (const Probe* p : rowProbes)
        identity = identity && !effectchains::changesLength(p->name);
    if (identity) {
        EXPECT_EQ(joined, c.frames);
    }

    std::pair<size_t, size_t> loop = {joined, c.channels == 2 ? joined : 0};
    for (const Probe* p : finishingProbes) {
        ASSERT_EQ(p->lengthsIn.size(), 1u) << p->name;
        EXPECT_EQ(p->lengthsIn[0], loop) << p->name;
        loop = p->lengthsOut[0];
        if (!effectchains::changesLength(p->name)) {
            EXPECT_EQ(p->lengthsOut[0], p->lengthsIn[0]) << p->name;
        }
    }
    const size_t frames = std::max(loop.first, loop.second);
    EXPECT_EQ(slicer.dataOut.size(), frames * static_cast<size_t>(c.channels));

    // Slice bounds: one per slice, back to back, whole frames, covering dataOut.
    ASSERT_EQ(slicer.sliceBounds.size(), c.slices);
    size_t next = 0;
    for (const SliceBounds& b : slicer.sliceBounds) {
        EXPECT_EQ(b.start, next);
        EXPECT_EQ(b.length % static_cast<uint32_t>(c.channels), 0u);
        next = b.start + b.length;
    }
    EXPECT_EQ(next, slicer.dataOut.size());

    // The slice preview's copy of one slice, faded at both ends.
    const uint32_t index = static_cast<uint32_t>(uniform(0, static_cast<int>(c.slices)));
    const uint32_t fade = uniform(0, 1) ? 128u : static_cast<uint32_t>(uniform(0, 5000));
    std::vector<double> preview = {1.0};
    const bool faded = slicer.getSlice(index, preview, fade);
    if (index >= c.slices) {
        EXPECT_FALSE(faded);
        EXPECT_EQ(preview, std::vector<double>{1.0});
    } else {
        EXPECT_EQ(preview.size(), slicer.sliceBounds[index].length);
        EXPECT_EQ(faded, preview.size() >= 3 * static_cast<size_t>(fade));
        for (double v : preview)
            ASSERT_TRUE(std::isfinite(v));
    }

    // Effects keep nothing from one call to the next: rendering the same
    // lists again gives the same loop, sample for sample.
    const std::vector<double> first = slicer.dataOut;
    for (Probe* p : rowProbes)
        p->cancelAtCall = -1;
    for (Probe* p : finishingProbes)
        p->cancelAtCall = -1;
    ASSERT_TRUE(slicer.vrank(c.slices)) << message;
    ASSERT_EQ(slicer.dataOut.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(slicer.dataOut[i], first[i]) << "sample " << i << " differs on the second render";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomRender, ::testing::Range(1u, 201u));

} // namespace
