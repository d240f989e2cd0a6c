// Many edit and cancel cycles against a running render, the way the main
// window drives the worker: rebuild the lists and the map while no render
// runs, start a worker, set the cancel byte at a random moment (or not),
// wait for VRANK_DONE and read the result. Run under ThreadSanitizer, this
// checks that the render state publishes everything the worker wrote and
// that the GUI thread's own spectral previews may run beside the worker.
#include "EffectChains.h"
#include "LoopSlicer.h"
#include "VrankThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <thread>

namespace {

class CountedThread : public VrankThread {
public:
    CountedThread(LoopSlicer* slicer, std::atomic<int>* state, std::string* message, uint32_t count,
                  std::atomic<bool>* gone)
        : VrankThread(slicer, state, message, count), gone(gone)
    {
    }
    ~CountedThread() override { gone->store(true, std::memory_order_release); }
    std::atomic<bool>* gone;
};

template <typename Pred>
bool waitUntil(Pred pred)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

} // namespace

TEST(RenderThreadStress, EditAndCancelCyclesAgainstARunningRender)
{
    std::mt19937 rng(2024);
    auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const effectchains::Pick pick = uniform;

    std::atomic<char> cancel{0};
    std::string message;
    std::atomic<int> state{VRANK_IDLE};
    LoopSlicer slicer(&cancel, &message, 1024);
    slicer.channels = 2;
    slicer.samplerate = 44100;
    slicer.dataIn.resize(2 * 44100);
    for (size_t i = 0; i < slicer.dataIn.size(); ++i)
        slicer.dataIn[i] = std::round(12000.0 * std::sin(0.013 * static_cast<double>(i)));
    slicer.wav16State = WAV16_HAS_DATA_IN;

    // Cheap engine effects only: the point is the hand-over, not the sound.
    const std::vector<std::string> rows = {"reverse", "tremolo", "bitcrush", "fade in", "tap delay", "lowpass"};
    const std::vector<std::string> finishing = {"normalize", "gate", "master phaser"};

    std::unique_ptr<VrankGridMapper<LoopSlicer::Slice>> mapper;
    int finished = 0, cancelled = 0;
    for (int cycle = 0; cycle < 200; ++cycle) {
        // Edit: only while no render runs, as the main window does.
        ASSERT_EQ(state.load(std::memory_order_acquire), VRANK_IDLE);
        const uint32_t slices = static_cast<uint32_t>(uniform(1, 32));
        slicer.clearTransformers();
        slicer.resetMapper();
        std::vector<int> map;
        for (uint32_t i = 0; i < slices; ++i)
            map.push_back(uniform(-1, static_cast<int>(slices) - 1));
        mapper = std::make_unique<VrankGridMapper<LoopSlicer::Slice>>(map);
        slicer.mapper = mapper.get();
        for (int k = uniform(0, 3); k > 0; --k) {
            auto* entry = new SliceTransformerEntry;
            entry->positions.push_back(static_cast<uint32_t>(uniform(0, static_cast<int>(slices) - 1)));
            const std::string& row = rows[static_cast<size_t>(uniform(0, static_cast<int>(rows.size()) - 1))];
            entry->transformer = effectchains::makeRowEffect(row, pick, 2);
            ASSERT_TRUE(slicer.addSliceTransformer(entry));
        }
        for (int k = uniform(0, 2); k > 0; --k) {
            const std::string& name =
                finishing[static_cast<size_t>(uniform(0, static_cast<int>(finishing.size()) - 1))];
            ASSERT_TRUE(slicer.addFinishingTransformer(effectchains::makeFinishingEffect(
                name, pick, 2, static_cast<unsigned>(slicer.dataIn.size()))));
        }
        message.clear();
        // A cancel that comes before the render's first check leaves the last
        // output in place (and the bounds that resetMapper emptied).
        const std::vector<double> previousOut = slicer.dataOut;
        const int previousState = slicer.getState();

        std::atomic<bool> gone{false};
        auto* thread = new CountedThread(&slicer, &state, &message, slices, &gone);
        ASSERT_EQ(thread->Create(), wxTHREAD_NO_ERROR);
        state.store(VRANK_RUNNING, std::memory_order_release);
        cancel.store(0);
        ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);

        // While the worker runs the GUI thread touches only the cancel byte
        // and the render state; most edits arrive mid-render and cancel it.
        // Meanwhile the settings previews run spectral effects of their own,
        // of lengths that make new FFT plans while the worker uses others.
        if (uniform(0, 1)) {
            std::vector<double> preview(static_cast<size_t>(uniform(100, 70000)), 1000.0);
            SliceFFTTransformer lowPass(0, 0, 0, 0.1, 0.05, 2);
            lowPass.transform(&preview, nullptr);
        }
        const bool cancelIt = uniform(0, 9) < 7;
        if (cancelIt) {
            std::this_thread::sleep_for(std::chrono::microseconds(uniform(0, 3000)));
            cancel.store(1);
        }
        ASSERT_TRUE(waitUntil([&] { return state.load(std::memory_order_acquire) == VRANK_DONE; }));
        ASSERT_TRUE(waitUntil([&] { return gone.load(std::memory_order_acquire); }));

        // Done: the result is the GUI thread's to read.
        const bool untouched = cancelIt && slicer.getState() == previousState &&
                               slicer.sliceBounds.empty() && slicer.dataOut == previousOut;
        if (untouched) {
            ++cancelled;
            EXPECT_EQ(message, "");
        } else if (slicer.getState() == WAV16_HAS_DATA_OUT) {
            ++finished;
            EXPECT_EQ(message, "");
            EXPECT_EQ(slicer.dataOut.size() % 2, 0u);
            EXPECT_FALSE(slicer.dataOut.empty());
            EXPECT_EQ(slicer.sliceBounds.size(), slices);
            for (double v : slicer.dataOut)
                ASSERT_TRUE(std::isfinite(v));
        } else {
            ASSERT_TRUE(cancelIt) << "a render nobody cancelled ended without output: " << message;
            ++cancelled;
            EXPECT_EQ(slicer.getState(), WAV16_HAS_DATA_IN);
            EXPECT_EQ(message, "");
        }
        state.store(VRANK_IDLE, std::memory_order_release);
    }
    EXPECT_GT(finished, 0);
    EXPECT_GT(cancelled, 0);
}
