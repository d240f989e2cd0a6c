#include "RenderControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <numeric>
#include <thread>

namespace {

using Slice = LoopSlicer::Slice;

// Holds the worker inside the finishing chain until the test lets it go.
struct Gate {
    std::atomic<bool> open{true};
    std::atomic<int> entered{0};
};

class GateEffect : public SliceTransformer<double> {
public:
    explicit GateEffect(Gate* gate) : gate(gate) {}
    void transform(Slice*, Slice*) override
    {
        gate->entered.fetch_add(1);
        while (!gate->open.load())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    Gate* gate;
};

// A render protocol over a short stereo loop whose chain is one gate effect.
struct Fixture {
    Gate gate;
    int slices = 4;
    int builds = 0;
    RenderControl control{RenderControl::Sources{
        [this] {
            std::vector<int> p(static_cast<size_t>(slices));
            std::iota(p.begin(), p.end(), 0);
            return p;
        },
        [this](LoopSlicer& loop) {
            ++builds;
            loop.clearTransformers();
            loop.addFinishingTransformer(new GateEffect(&gate));
        }}};

    Fixture()
    {
        LoopSlicer& loop = control.loop();
        loop.channels = 2;
        loop.samplerate = 44100;
        loop.dataIn.resize(2 * 16384);
        for (size_t i = 0; i < loop.dataIn.size(); ++i)
            loop.dataIn[i] = 1000.0 * std::sin(0.01 * static_cast<double>(i));
        loop.wav16State = WAV16_HAS_DATA_IN;
    }

    // Polls until the running render has reported, as the window's timer would.
    RenderControl::Check pollUntilFinished(const wxString& state)
    {
        EXPECT_TRUE(control.waitForThread(std::chrono::seconds(20)));
        return control.check(state);
    }
};

} // namespace

TEST(RenderControl, AChangeRendersAtTheNextCheck)
{
    Fixture f;
    f.control.setLastState("a");
    EXPECT_EQ(f.control.check("a").kind, RenderControl::Check::NOTHING);

    auto c = f.control.check("b");
    EXPECT_EQ(c.kind, RenderControl::Check::STARTED);
    EXPECT_TRUE(c.changed);
    auto done = f.pollUntilFinished("b");
    EXPECT_EQ(done.kind, RenderControl::Check::FINISHED);
    EXPECT_EQ(done.message, "");
    EXPECT_EQ(f.control.loop().getState(), WAV16_HAS_DATA_OUT);
    EXPECT_TRUE(f.control.hasOutputFor("b"));
    EXPECT_FALSE(f.control.hasOutputFor("a"));
    EXPECT_EQ(f.control.check("b").kind, RenderControl::Check::NOTHING);
}

TEST(RenderControl, EditsDuringARenderAreHeldBackAndRenderedOnceAfterIt)
{
    Fixture f;
    f.gate.open = false;
    f.control.setLastState("a");
    ASSERT_EQ(f.control.check("b").kind, RenderControl::Check::STARTED);
    while (f.gate.entered.load() == 0)
        std::this_thread::yield();

    // Three edits while it runs: each asks it to stop, each new text is pushed once.
    int pushed = 0;
    for (const char* s : {"c", "d", "d", "e"}) {
        auto c = f.control.check(s);
        EXPECT_EQ(c.kind, RenderControl::Check::CANCEL_REQUESTED);
        pushed += c.changed;
    }
    EXPECT_EQ(pushed, 3);
    EXPECT_TRUE(f.control.isRunning());
    EXPECT_FALSE(f.control.waitForThread(std::chrono::milliseconds(30)));
    EXPECT_EQ(f.control.cancelFlag().load(), 1);

    f.gate.open = true;
    auto done = f.pollUntilFinished("e");
    EXPECT_EQ(done.kind, RenderControl::Check::FINISHED);
    EXPECT_FALSE(f.control.hasOutputFor("b")); // cancelled: no output claims to be valid
    EXPECT_FALSE(f.control.hasOutputFor("e"));

    // The check after the report starts exactly one render of the latest state.
    auto next = f.control.check("e");
    EXPECT_EQ(next.kind, RenderControl::Check::STARTED);
    EXPECT_FALSE(next.changed);
    f.pollUntilFinished("e");
    EXPECT_TRUE(f.control.hasOutputFor("e"));
    EXPECT_EQ(f.control.check("e").kind, RenderControl::Check::NOTHING);
}

TEST(RenderControl, SyncRenderRefusesWhileAWorkerRunsAndClearsAStaleCancel)
{
    Fixture f;
    f.gate.open = false;
    f.control.setLastState("a");
    ASSERT_EQ(f.control.check("b").kind, RenderControl::Check::STARTED);
    std::string failure;
    EXPECT_FALSE(f.control.renderSync(f.control.loop(), "b", &failure));
    EXPECT_EQ(f.builds, 1); // the worker's chains were left alone
    f.control.check("c");   // asks the render to stop
    f.gate.open = true;
    ASSERT_TRUE(f.control.waitForThread());
    f.control.check("c");

    // The cancel byte is still set by the edit; a synchronous render must not stop on it.
    f.control.cancelFlag() = 1;
    EXPECT_TRUE(f.control.renderSync(f.control.loop(), "c", &failure));
    EXPECT_TRUE(f.control.hasOutputFor("c"));
}

TEST(RenderControl, AFinishedRenderIsNotRelabelledAfterASyncRender)
{
    Fixture f;
    f.control.setLastState("a");
    ASSERT_EQ(f.control.check("b").kind, RenderControl::Check::STARTED);
    ASSERT_TRUE(f.control.waitForThread());
    // Undo renders "a" before the check has seen the background render's end.
    EXPECT_TRUE(f.control.renderSync(f.control.loop(), "a", nullptr));
    EXPECT_EQ(f.control.check("a").kind, RenderControl::Check::FINISHED);
    EXPECT_TRUE(f.control.hasOutputFor("a"));
    EXPECT_FALSE(f.control.hasOutputFor("b"));
}

TEST(RenderControl, ALoopThatCannotRenderReportsAndKeepsNoOutput)
{
    Fixture f;
    f.slices = 32; // 512 frames a slice, below the crossfade
    f.control.setLastState("a");
    ASSERT_EQ(f.control.check("b").kind, RenderControl::Check::STARTED);
    auto done = f.pollUntilFinished("b");
    EXPECT_EQ(done.message, "can't vrank loop into requested number of slices");
    EXPECT_FALSE(f.control.hasOutputFor("b"));

    std::string failure;
    EXPECT_FALSE(f.control.renderSync(f.control.loop(), "b", &failure));
    EXPECT_EQ(failure, "can't vrank loop into requested number of slices");
}

TEST(RenderControl, NoLoopMeansNoRender)
{
    Fixture f;
    f.control.loop().reset();
    f.control.setLastState("a");
    testing::internal::CaptureStdout();
    auto c = f.control.check("b");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.kind, RenderControl::Check::NOT_STARTED);
    EXPECT_TRUE(c.changed);
    EXPECT_EQ(out, "vrankAsync: wav16State == WAV16_INIT || wav16State == WAV16_ERROR\n");
    EXPECT_FALSE(f.control.isChangePending()); // the change is dropped
    EXPECT_EQ(f.control.check("b").kind, RenderControl::Check::NOTHING);
}

TEST(RenderControl, AMapErrorInASyncRenderBecomesItsMessage)
{
    Fixture f;
    RenderControl bad{RenderControl::Sources{[] { return std::vector<int>{0, 9}; },
                                             [](LoopSlicer&) {}}};
    bad.loop().channels = 1;
    bad.loop().dataIn.assign(8192, 1.0);
    bad.loop().wav16State = WAV16_HAS_DATA_IN;
    std::string failure;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(bad.renderSync(bad.loop(), "x", &failure));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(failure, "vrankSync: slice map names slice 9 of 2");
}

TEST(RenderControl, DestructionWaitsForARunningRender)
{
    auto f = std::make_unique<Fixture>();
    f->gate.open = false;
    f->control.setLastState("a");
    ASSERT_EQ(f->control.check("b").kind, RenderControl::Check::STARTED);
    while (f->gate.entered.load() == 0)
        std::this_thread::yield();
    Gate* gate = &f->gate; // outlives the control inside the fixture's destructor
    std::thread opener([gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate->open = true;
    });
    f.reset(); // must block until the worker has left the loop object
    opener.join();
}

TEST(RenderControlSlices, ASyncRenderKeepsTheSliceBoundsOfItsOutput)
{
    Fixture f;
    ASSERT_TRUE(f.control.renderSync(f.control.loop(), "a", nullptr));
    EXPECT_EQ(f.control.loop().sliceBounds.size(), 4u);
    EXPECT_EQ(f.control.loop().mapper, nullptr); // the call's own map is gone with it
    LoopSlicer::Slice slice;
    EXPECT_TRUE(f.control.loop().getSlice(3, slice, 128));
}
