/*
 * Drives the slicer through whole renders and through its single steps. A render cuts each channel
 * into overlapping slices, runs the per-slice effects, places slices by the mapper, joins them
 * with crossfades and then runs the finishing effects. Most tests load a synthetic loop, set the
 * mapper, call vrank and compare dataOut with dataIn at points whose weights are known. The state,
 * the message and the output are checked together, since a failed or cancelled render must not
 * claim an output it no longer has.
 */
#include "LoopSlicer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Slice = LoopSlicer::Slice;

// An effect whose behaviour each test supplies; counts its calls and its destruction.
class ProbeEffect : public SliceTransformer<double> {
public:
    using Action = std::function<void(Slice*, Slice*)>;
    // destroyed points to a counter in the test, which must outlive the effect, as the destructor
    // adds to it.
    explicit ProbeEffect(Action action = nullptr, int* destroyed = nullptr) : action(std::move(action)), destroyed(destroyed) {}
    ~ProbeEffect() override
    {
        if (destroyed)
            ++*destroyed;
    }
    void transform(Slice* left, Slice* right) override
    {
        // A plain int is enough here because the slicer does not overlap calls to an effect that
        // has not allowed it.
        ++calls;
        sawRight = right != nullptr;
        if (action)
            action(left, right);
    }
    Action action;
    int* destroyed;
    int calls = 0;
    bool sawRight = false;
};

// The caller owns the returned entry until addSliceTransformer accepts it. Deleting the entry
// deletes its effect too.
SliceTransformerEntry* entryFor(ProbeEffect* effect, std::vector<uint32_t> positions)
{
    auto* e = new SliceTransformerEntry;
    e->positions = std::move(positions);
    e->transformer = effect;
    return e;
}

std::vector<int> identityMap(int n)
{
    std::vector<int> m(n);
    std::iota(m.begin(), m.end(), 0);
    return m;
}

// A loop in memory, as a successful read leaves it; samples vary so that any
// misplaced slice shows.
void loadLoop(LoopSlicer& slicer, int channels, size_t frames)
{
    slicer.channels = channels;
    slicer.samplerate = 44100;
    slicer.dataIn.resize(frames * channels);
    // 7919 is odd, so no value repeats within 65536 consecutive samples. The first is 13 - 32768 =
    // -32755.
    for (size_t i = 0; i < slicer.dataIn.size(); ++i)
        slicer.dataIn[i] = static_cast<double>(static_cast<int>((i * 7919 + 13) % 65536) - 32768);
    slicer.wav16State = WAV16_HAS_DATA_IN;
}

// The slicer holds pointers to cancel and message, so they are declared before it and outlive it.
// It only borrows its mapper: several tests point it at a local one that is gone before the slicer
// is destroyed. The message starts as "keep" so that a test can tell whether a render wrote to it.
class LoopSlicerTest : public ::testing::Test {
protected:
    std::atomic<char> cancel{0};
    std::string message = "keep";
    LoopSlicer slicer{&cancel, &message, 1024};
    VrankGridMapper<Slice> identity16{identityMap(16)};
};

} // namespace

TEST_F(LoopSlicerTest, IdentityRenderOfMonoLoopFadesOnlyTheEnds)
{
    loadLoop(slicer, 1, 32768);
    slicer.mapper = &identity16;
    ASSERT_TRUE(slicer.vrank(16));
    EXPECT_EQ(slicer.getState(), WAV16_HAS_DATA_OUT);
    EXPECT_EQ(message, "keep");

    // At a seam the outgoing slice is weighted 1 - t^2 and the incoming one t^2. The weights add
    // up to 1, so neighbours in their original order rebuild the input exactly, and only the
    // 128-sample fades at the two ends remain.
    const auto& in = slicer.dataIn;
    const auto& out = slicer.dataOut;
    ASSERT_EQ(out.size(), 32768u);
    for (size_t i = 0; i < out.size(); ++i) {
        double w = 1.0;
        if (i < 128) {
            w = (i / 128.0) * (i / 128.0);
        } else if (i >= 32768 - 128) {
            const double j = static_cast<double>(i - (32768 - 128));
            w = 1.0 - (j / 128.0) * (j / 128.0);
        }
        ASSERT_NEAR(out[i], in[i] * w, 1e-8) << "sample " << i;
    }

    ASSERT_EQ(slicer.sliceBounds.size(), 16u);
    for (uint32_t k = 0; k < 16; ++k) {
        EXPECT_EQ(slicer.sliceBounds[k].start, k * 2048) << k;
        EXPECT_EQ(slicer.sliceBounds[k].length, 2048u) << k;
    }
}

TEST_F(LoopSlicerTest, FramesPerSliceMayEqualButNotUndercutTheCrossfade)
{
    // 16384 / 16 = 1024 frames per slice, exactly the crossfade; 17 slices would leave 963 and are
    // refused. That refusal keeps the loaded loop usable instead of setting the error state.
    loadLoop(slicer, 1, 16384);
    slicer.mapper = &identity16;
    ASSERT_TRUE(slicer.vrank(16));
    ASSERT_EQ(slicer.dataOut.size(), 16384u);
    // The last slice's body lies inside its head: no fade-out at the end.
    EXPECT_NEAR(slicer.dataOut.back(), slicer.dataIn.back(), 1e-8);
    EXPECT_NEAR(slicer.dataOut[16383 - 64], slicer.dataIn[16383 - 64], 1e-8);

    VrankGridMapper<Slice> identity17(identityMap(17));
    slicer.mapper = &identity17;
    EXPECT_FALSE(slicer.vrank(17));
    EXPECT_EQ(message, "can't vrank loop into requested number of slices");
    EXPECT_EQ(slicer.getState(), WAV16_HAS_DATA_IN);
    EXPECT_TRUE(slicer.dataOut.empty());
}

TEST_F(LoopSlicerTest, StereoRenderKeepsChannelsAndBounds)
{
    loadLoop(slicer, 2, 88200);
    slicer.mapper = &identity16;
    auto* probe = new ProbeEffect;
    ASSERT_TRUE(slicer.addSliceTransformer(entryFor(probe, {3})));
    ASSERT_TRUE(slicer.vrank(16));
    EXPECT_TRUE(probe->sawRight);

    ASSERT_EQ(slicer.dataOut.size(), 176400u);
    for (size_t f : {1000u, 5512u, 40000u, 88000u}) {
        EXPECT_NEAR(slicer.dataOut[2 * f], slicer.dataIn[2 * f], 1e-8) << f;
        EXPECT_NEAR(slicer.dataOut[2 * f + 1], slicer.dataIn[2 * f + 1], 1e-8) << f;
    }
    ASSERT_EQ(slicer.sliceBounds.size(), 16u);
    // Bounds count interleaved samples: 88200 / 16 rounds down to 5512 frames, or 11024 samples.
    // The last slice takes the 8 frames left over, hence 11040.
    for (uint32_t k = 0; k < 15; ++k) {
        EXPECT_EQ(slicer.sliceBounds[k].start, k * 11024) << k;
        EXPECT_EQ(slicer.sliceBounds[k].length, 11024u) << k;
    }
    EXPECT_EQ(slicer.sliceBounds[15].start, 165360u);
    EXPECT_EQ(slicer.sliceBounds[15].length, 11040u);
}

TEST_F(LoopSlicerTest, RefusedRendersReportWhy)
{
    VrankGridMapper<Slice> identity1(identityMap(1));
    // Each row breaks one condition; 4096 samples in one slice would otherwise be long enough.
    // Without usable data the state stays as it was, while a bad shape, count or mapper turns it
    // into an error.
    const struct {
        const char* name;
        int state, channels;
        size_t samples;
        bool withMapper;
        uint32_t count;
        const char* message;
        int stateAfter;
    } cases[] = {
        {"nothing loaded", WAV16_INIT, 1, 4096, true, 1, "can't slice loop", WAV16_INIT},
        {"after an error", WAV16_ERROR, 1, 4096, true, 1, "can't slice loop", WAV16_ERROR},
        {"no channels", WAV16_HAS_DATA_IN, 0, 4096, true, 1, "0 channels", WAV16_ERROR},
        {"no slices", WAV16_HAS_DATA_OUT, 1, 4096, true, 0, "0 slices", WAV16_ERROR},
        {"odd stereo", WAV16_HAS_DATA_IN, 2, 4097, true, 1, "channels not balanced", WAV16_ERROR},
        {"no mapper", WAV16_HAS_DATA_IN, 1, 4096, false, 1, "can't slice loop", WAV16_ERROR},
    };
    for (const auto& c : cases) {
        std::string msg = "old";
        LoopSlicer s(&cancel, &msg, 1024);
        s.dataIn.assign(c.samples, 1.0);
        s.channels = c.channels;
        s.wav16State = c.state;
        s.mapper = c.withMapper ? &identity1 : nullptr;
        EXPECT_FALSE(s.vrank(c.count)) << c.name;
        EXPECT_EQ(msg, c.message) << c.name;
        EXPECT_EQ(s.getState(), c.stateAfter) << c.name;
    }
}

TEST_F(LoopSlicerTest, CutOverlapsAndWrapsTheLastSlice)
{
    LoopSlicer small(nullptr, nullptr, 4);
    Slice channel(20);
    std::iota(channel.begin(), channel.end(), 0.0);
    // Starts with too many slices of the wrong content, to show that cut replaces what it is
    // given.
    LoopSlicer::Slices slices(7, Slice(3, 9.0));
    ASSERT_TRUE(small.cut(channel, slices, 3));
    ASSERT_EQ(slices.size(), 3u);
    EXPECT_EQ(slices[0], Slice({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(slices[1], Slice({6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // 20 / 3 gives 6 samples per slice plus 4 of overlap. The last slice also takes the 2 left
    // over, and its overlap wraps round to the start of the channel.
    EXPECT_EQ(slices[2], Slice({12, 13, 14, 15, 16, 17, 18, 19, 0, 1, 2, 3}));

    ASSERT_TRUE(small.cut(Slice(channel.begin(), channel.begin() + 6), slices, 1));
    EXPECT_EQ(slices, LoopSlicer::Slices({Slice({0, 1, 2, 3, 4, 5, 0, 1, 2, 3})}));

    // Slices too short for the overlap would read past the channel.
    EXPECT_THROW(small.cut(Slice(channel.begin(), channel.begin() + 9), slices, 3), std::out_of_range);
    EXPECT_THROW(small.cut(Slice(3, 1.0), slices, 1), std::out_of_range);
}

TEST_F(LoopSlicerTest, JoinDropsWhatFallsPastTheOutput)
{
    // Each slice adds its length less the crossfade to the output: (1536 - 1024) + (1500 - 1024) =
    // 988.
    const LoopSlicer::Slices slices = {Slice(1536, 1.0), Slice(1500, 2.0)};
    Slice out;
    ASSERT_TRUE(slicer.join(slices, out));
    ASSERT_EQ(out.size(), 988u);
    for (size_t i = 0; i < out.size(); ++i) {
        double want = i < 128 ? (i / 128.0) * (i / 128.0) : 1.0;
        // The second slice starts at 512 and fades in over 1024 samples, while the first is still
        // at full weight. At i = 768, t is 0.25 and the sum is 1 + 2 * 0.0625 = 1.125.
        if (i >= 512) {
            const double t = (i - 512) / 1024.0;
            want += 2.0 * t * t;
        }
        ASSERT_NEAR(out[i], want, 1e-12) << i;
    }

    Slice untouched = {5.0};
    ASSERT_TRUE(slicer.join({}, untouched));
    EXPECT_EQ(untouched, Slice({5.0}));
    // 1000 samples are fewer than the crossfade, so that slice has no body to place.
    EXPECT_THROW(slicer.join({Slice(2048, 1.0), Slice(1000, 1.0)}, out), std::out_of_range);
}

TEST_F(LoopSlicerTest, SilentSlicesAndBadMaps)
{
    loadLoop(slicer, 1, 32768);
    std::vector<int> map = identityMap(16);
    // A negative entry in the map stands for silence. Slice 0 still fades out over the first 1024
    // samples of this position, so exact zeros begin at 2048 + 1024 = 3072.
    map[1] = -1;
    VrankGridMapper<Slice> withSilence(map);
    slicer.mapper = &withSilence;
    ASSERT_TRUE(slicer.vrank(16));
    ASSERT_EQ(slicer.dataOut.size(), 32768u);
    // Slice 1's body past the crossfade with slice 0 is silent.
    for (size_t i = 3072; i < 4096; ++i)
        ASSERT_EQ(slicer.dataOut[i], 0.0) << i;
    EXPECT_NEAR(slicer.dataOut[2048], slicer.dataIn[2048], 1e-8);
    EXPECT_NEAR(slicer.dataOut[6000], slicer.dataIn[6000], 1e-8);

    // A map naming a slice that does not exist fails the render, and the loop
    // no longer claims an output.
    map[1] = 16;
    VrankGridMapper<Slice> outOfRange(map);
    slicer.mapper = &outOfRange;
    EXPECT_THROW(slicer.vrank(16), std::out_of_range);
    EXPECT_EQ(slicer.getState(), WAV16_HAS_DATA_IN);
    EXPECT_EQ(message, "keep");
}

TEST_F(LoopSlicerTest, RepeatedSourceSliceFillsEveryPositionInBothChannels)
{
    loadLoop(slicer, 2, 32768);
    VrankGridMapper<Slice> allThree(std::vector<int>(16, 3));
    slicer.mapper = &allThree;
    ASSERT_TRUE(slicer.vrank(16));
    ASSERT_EQ(slicer.dataOut.size(), 2u * 32768);
    const auto& in = slicer.dataIn;
    const auto& out = slicer.dataOut;
    // Past each seam's crossfade, every body plays slice 3's body.
    for (size_t k = 1; k < 15; ++k) {
        for (size_t i = 1024; i < 2048; i += 97) {
            for (size_t ch = 0; ch < 2; ++ch)
                ASSERT_NEAR(out[2 * (k * 2048 + i) + ch], in[2 * (3 * 2048 + i) + ch], 1e-8) << k << " " << i;
        }
    }
}

TEST_F(LoopSlicerTest, PerSliceAndFinishingEffects)
{
    loadLoop(slicer, 1, 32768);
    slicer.mapper = &identity16;
    auto* doubler = new ProbeEffect([](Slice* l, Slice*) {
        for (double& v : *l)
            v *= 2;
    });
    auto* halver = new ProbeEffect([](Slice* l, Slice*) {
        for (double& v : *l)
            v *= 0.5;
    });
    // Position 0 twice, position 16 does not exist.
    ASSERT_TRUE(slicer.addSliceTransformer(entryFor(doubler, {0, 16, 0})));
    ASSERT_TRUE(slicer.addFinishingTransformer(halver));
    ASSERT_TRUE(slicer.vrank(16));
    EXPECT_EQ(doubler->calls, 2);
    EXPECT_FALSE(doubler->sawRight);
    EXPECT_EQ(halver->calls, 1);
    // Sample 500 is in slice 0, which is doubled twice and then halved: 4 * 0.5 = 2. Sample 10000
    // is in slice 4, past its crossfade, and only gets the finishing 0.5.
    EXPECT_NEAR(slicer.dataOut[500], slicer.dataIn[500] * 2, 1e-8);
    EXPECT_NEAR(slicer.dataOut[10000], slicer.dataIn[10000] * 0.5, 1e-8);
}

TEST_F(LoopSlicerTest, UnequalStereoChannelsArePaddedWithSilence)
{
    loadLoop(slicer, 2, 44100);
    slicer.mapper = &identity16;
    // The right channel comes back 100 frames short after the join, so interleaving has to fill
    // frames 44000 to 44099 on that side alone.
    ASSERT_TRUE(slicer.addFinishingTransformer(new ProbeEffect([](Slice*, Slice* r) { r->resize(r->size() - 100); })));
    ASSERT_TRUE(slicer.vrank(16));
    ASSERT_EQ(slicer.dataOut.size(), 88200u);
    for (size_t f = 44000; f < 44100; ++f)
        ASSERT_EQ(slicer.dataOut[2 * f + 1], 0.0) << f;
    EXPECT_NE(slicer.dataOut[2 * 44050], 0.0);
}

TEST_F(LoopSlicerTest, CancelBeforeTheCallTouchesNothing)
{
    loadLoop(slicer, 1, 32768);
    slicer.mapper = &identity16;
    ASSERT_TRUE(slicer.vrank(16));
    const Slice before = slicer.dataOut;
    // A cancel already set is noticed before any work, so the earlier output and its state
    // survive, unlike a cancel in the middle of a render.
    cancel = 1;
    EXPECT_FALSE(slicer.vrank(16));
    EXPECT_EQ(slicer.getState(), WAV16_HAS_DATA_OUT);
    EXPECT_EQ(slicer.dataOut, before);
    EXPECT_EQ(message, "keep");
}

TEST_F(LoopSlicerTest, CancelDuringPerSliceStageStopsAfterTheEntry)
{
    loadLoop(slicer, 1, 32768);
    slicer.mapper = &identity16;
    ASSERT_TRUE(slicer.vrank(16));
    auto* canceller = new ProbeEffect([this](Slice*, Slice*) { cancel = 1; });
    auto* later = new ProbeEffect;
    ASSERT_TRUE(slicer.addSliceTransformer(entryFor(canceller, {1, 2, 3})));
    ASSERT_TRUE(slicer.addSliceTransformer(entryFor(later, {0})));
    EXPECT_FALSE(slicer.vrank(16));
    // The flag is set during the first call, but the entry still finishes its three positions.
    // Cancelling takes effect before the next entry.
    EXPECT_EQ(canceller->calls, 3);
    EXPECT_EQ(later->calls, 0);
    EXPECT_TRUE(slicer.dataOut.empty());
    // The previous output is gone, so the loop must not claim one.
    EXPECT_EQ(slicer.getState(), WAV16_HAS_DATA_IN);
    EXPECT_EQ(message, "keep");
}

TEST_F(LoopSlicerTest, AnEffectsErrorPropagatesWithoutClaimingAnOutput)
{
    loadLoop(slicer, 2, 44100);
    slicer.mapper = &identity16;
    ASSERT_TRUE(slicer.vrank(16));
    // The exception has to leave vrank unchanged in type, and by then the state from the first
    // render must already be withdrawn.
    slicer.addFinishingTransformer(new ProbeEffect([](Slice*, Slice*) { throw std::runtime_error("boom"); }));
    EXPECT_THROW(slicer.vrank(16), std::runtime_error);
    EXPECT_EQ(slicer.getState(), WAV16_HAS_DATA_IN);
}

TEST_F(LoopSlicerTest, GetSliceFadesOnlyLongEnoughSlices)
{
    Slice out = {7.0};
    slicer.channels = 1;
    slicer.dataOut.assign(300, 1000.0);
    slicer.computeSliceBounds(1);
    EXPECT_FALSE(slicer.getSlice(0, out, 128)); // not rendered
    EXPECT_EQ(out, Slice({7.0}));

    slicer.wav16State = WAV16_HAS_DATA_OUT;
    EXPECT_FALSE(slicer.getSlice(1, out, 128));
    EXPECT_EQ(out, Slice({7.0}));
    // False does not always mean nothing was copied: a slice too short for its fades is still
    // delivered, unfaded, whereas an unrendered loop or a bad index leaves out alone.
    EXPECT_FALSE(slicer.getSlice(0, out, 128));
    EXPECT_EQ(out, Slice(300, 1000.0));

    slicer.dataOut.assign(768, 1000.0);
    slicer.computeSliceBounds(2);
    ASSERT_TRUE(slicer.getSlice(1, out, 128));
    ASSERT_EQ(out.size(), 384u);
    EXPECT_DOUBLE_EQ(out[0], 0.0);
    // Halfway through the 128-sample fade-in the weight is 0.5^2 = 0.25. The fade-out starts at
    // 384 - 128 = 256, so sample 320 is halfway through it, at 1 - 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(out[64], 250.0);
    EXPECT_DOUBLE_EQ(out[200], 1000.0);
    EXPECT_DOUBLE_EQ(out[320], 750.0);
}

TEST_F(LoopSlicerTest, ListsOwnTheirEffects)
{
    int destroyed = 0;
    // A refused effect stays with the caller, who must delete it; the slicer takes ownership only
    // when the add returns true.
    auto* refused = entryFor(new ProbeEffect(nullptr, &destroyed), {0});
    EXPECT_FALSE(slicer.addSliceTransformer(refused)); // nothing loaded yet
    auto* refusedEffect = new ProbeEffect(nullptr, &destroyed);
    EXPECT_FALSE(slicer.addFinishingTransformer(refusedEffect));
    EXPECT_TRUE(slicer.sliceTransformers.empty());
    EXPECT_TRUE(slicer.finishingTransformers.empty());
    delete refused;
    delete refusedEffect;
    EXPECT_EQ(destroyed, 2);

    destroyed = 0;
    loadLoop(slicer, 1, 4096);
    // Listing a position twice does not make two owners: the effect is destroyed once, so the
    // three effects count to 3.
    ASSERT_TRUE(slicer.addSliceTransformer(entryFor(new ProbeEffect(nullptr, &destroyed), {0, 0})));
    ASSERT_TRUE(slicer.addSliceTransformer(entryFor(new ProbeEffect(nullptr, &destroyed), {1})));
    ASSERT_TRUE(slicer.addFinishingTransformer(new ProbeEffect(nullptr, &destroyed)));
    slicer.clearTransformers();
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(slicer.sliceTransformers.empty());
    EXPECT_TRUE(slicer.finishingTransformers.empty());

    ASSERT_TRUE(slicer.addFinishingTransformer(new ProbeEffect(nullptr, &destroyed)));
    slicer.mapper = &identity16;
    // reset deletes the remaining effect but only forgets the mapper, which belongs to the
    // fixture.
    slicer.reset();
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(slicer.getState(), WAV16_INIT);
    EXPECT_EQ(slicer.mapper, nullptr);
    EXPECT_TRUE(slicer.dataIn.empty());
}
