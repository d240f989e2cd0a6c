// Randomized renders: random loop lengths (many right at the crossfade
// limit), mono and stereo, random slice counts, random maps with silent
// slices, and random lists of every effect with settings drawn inside each
// control's range. Every render must end without an error, with finite
// samples, the output length the slice lengths add up to, and the state and
// message the render rules give. Seeded, so a failure repeats.
#include "LoopSlicer.h"
#include "OutputHashTable.h"
#include "RandomRenderCase.h"
#include "WrapCSound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using randomrender::kCrossfade;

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

class RandomRender : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomRender, RendersEveryRandomChainSafely)
{
    initCsoundOnce();
    std::mt19937 rng(GetParam());
    auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    std::atomic<char> cancel{0};
    std::string message = "left by the caller";
    LoopSlicer slicer(&cancel, &message, kCrossfade);
    const randomrender::Drawn drawn =
        randomrender::draw(rng, slicer, [&](const std::string& name, SliceTransformer<double>* effect, int cancelAt) {
            return new Probe(name, effect, &cancel, cancelAt);
        });
    ASSERT_TRUE(drawn.allAdded);
    std::vector<Probe*> rowProbes;
    for (SliceTransformerEntry* entry : slicer.sliceTransformers)
        rowProbes.push_back(static_cast<Probe*>(entry->transformer));
    std::vector<Probe*> finishingProbes;
    for (SliceTransformer<double>* effect : slicer.finishingTransformers)
        finishingProbes.push_back(static_cast<Probe*>(effect));
    const randomrender::Case& c = drawn.c;
    SCOPED_TRACE(drawn.description);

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
    EXPECT_TRUE(outputhash::matchesTable("random/" + std::to_string(GetParam()), first));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomRender, ::testing::Range(1u, 201u));

} // namespace
