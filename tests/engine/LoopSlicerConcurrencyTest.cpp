// How a render shares its steps out: the positions of one per-slice entry run
// at once only for effects that allow it, a position listed twice is still
// processed twice in turn, and effects of the caller's own are called one at
// a time, in order, as they always were. The flanger keeps the last channel's
// working storage whether or not its channels ran side by side.
#include "LoopSlicer.h"
#include "SliceDelayVariableTransformer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Adds one to every sample; notes the slices it saw and whether two calls
// ever overlapped.
class Counting : public SliceTransformer<double> {
public:
    explicit Counting(bool concurrent) : concurrent(concurrent) {}
    void transform(std::vector<double>* left, std::vector<double>* right) override
    {
        if (++inside > 1)
            overlapped = true;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        for (std::vector<double>* ch : {left, right})
            if (ch)
                for (double& v : *ch)
                    v += 1.0;
        {
            std::lock_guard<std::mutex> guard(lock);
            firstSamples.push_back(left->at(2000));
        }
        --inside;
    }
    bool allowsConcurrentCalls() const override { return concurrent; }

    bool concurrent;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::mutex lock;
    std::vector<double> firstSamples;
};

struct Rendered {
    std::vector<double> out;
    std::vector<double> seen;
    bool overlapped;
};

Rendered render(bool concurrent, const std::vector<uint32_t>& positions)
{
    std::atomic<char> cancel{0};
    std::string message;
    LoopSlicer slicer(&cancel, &message, 1024);
    slicer.channels = 2;
    slicer.samplerate = 44100;
    // Slice k holds the value k in both channels.
    const size_t frames = 8 * 4096;
    slicer.dataIn.resize(2 * frames);
    for (size_t f = 0; f < frames; ++f)
        slicer.dataIn[2 * f] = slicer.dataIn[2 * f + 1] = static_cast<double>(f / 4096);
    slicer.wav16State = WAV16_HAS_DATA_IN;
    VrankGridMapper<LoopSlicer::Slice> mapper({0, 1, 2, 3, 4, 5, 6, 7});
    slicer.mapper = &mapper;
    auto* entry = new SliceTransformerEntry;
    entry->positions = positions;
    auto* effect = new Counting(concurrent);
    entry->transformer = effect;
    EXPECT_TRUE(slicer.addSliceTransformer(entry));
    EXPECT_TRUE(slicer.vrank(8)) << message;
    Rendered r{slicer.dataOut, effect->firstSamples, effect->overlapped.load()};
    return r;
}

} // namespace

TEST(LoopSlicerConcurrency, EffectsOfTheCallersOwnAreCalledOneAtATimeInOrder)
{
    const Rendered r = render(false, {0, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_FALSE(r.overlapped);
    EXPECT_EQ(r.seen, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(LoopSlicerConcurrency, AllowingEffectsGiveTheSameLoopAtOnce)
{
    const Rendered alone = render(false, {1, 3, 4, 6});
    const Rendered together = render(true, {1, 3, 4, 6});
    EXPECT_EQ(together.out, alone.out);
}

TEST(LoopSlicerConcurrency, APositionListedTwiceIsProcessedTwiceInTurn)
{
    const Rendered r = render(true, {2, 5, 2});
    EXPECT_FALSE(r.overlapped);
    EXPECT_EQ(r.seen, (std::vector<double>{3, 6, 4}));
    // The middle of slice 2 has had one added twice.
    EXPECT_EQ(r.out[2 * (2 * 4096 + 2000)], 4.0);
}

TEST(LoopSlicerConcurrency, FlangerKeepsTheLastChannelsStorageFromLongChannelsToo)
{
    // Channels of one length share their delays; others work them out each.
    for (size_t n : {size_t(500), size_t(40000)}) {
        for (size_t extra : {size_t(0), size_t(7)}) {
            SliceDelayVariableTransformer f;
            f.maxDelay = 40;
            f.depth = 0.8;
            f.feedback = 1;
            f.gain = 0.5;
            f.lfoPeriods = 3.0;
            std::vector<double> left(n), right(n + extra);
            for (size_t i = 0; i < right.size(); ++i)
                right[i] = std::round(8000.0 * std::sin(0.01 * static_cast<double>(i)));
            for (size_t i = 0; i < n; ++i)
                left[i] = right[i] * 0.5;
            SliceDelayVariableTransformer alone = f;
            std::vector<double> rightAlone = right;
            alone.transformChannel(rightAlone);
            f.transform(&left, &right);
            EXPECT_EQ(f.delays, alone.delays) << n << " + " << extra;
            EXPECT_EQ(f.changeMarks, alone.changeMarks) << n << " + " << extra;
            EXPECT_FALSE(f.changeMarks.empty()) << n << " + " << extra;
        }
    }
}
