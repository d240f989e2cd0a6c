// Many edits and cancels through the render control, the way a user dragging
// through the grid makes them: checks start, cancel and report renders while
// the worker runs, with synchronous renders in between (undo, play). Run
// under ThreadSanitizer in CI.
#include "RenderControl.h"

#include "SliceReverseTransformer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numeric>
#include <thread>

TEST(RenderControlStress, AThousandEditAndCancelCycles)
{
    int slices = 8;
    RenderControl control{RenderControl::Sources{
        [&slices] {
            std::vector<int> p(static_cast<size_t>(slices));
            std::iota(p.rbegin(), p.rend(), 0);
            return p;
        },
        [](LoopSlicer& loop) {
            loop.clearTransformers();
            auto* entry = new SliceTransformerEntry;
            entry->positions = {0, 2, 4};
            auto* reverse = new SliceReverseTransformer;
            reverse->channels = loop.channels;
            entry->transformer = reverse;
            if (!loop.addSliceTransformer(entry))
                delete entry;
        }}};
    LoopSlicer& loop = control.loop();
    loop.channels = 2;
    loop.samplerate = 44100;
    loop.dataIn.resize(2 * 44100);
    for (size_t i = 0; i < loop.dataIn.size(); ++i)
        loop.dataIn[i] = 8000.0 * std::sin(0.003 * static_cast<double>(i));
    loop.wav16State = WAV16_HAS_DATA_IN;

    std::srand(7);
    int finished = 0;
    int cancelled = 0;
    wxString current = "state 0";
    control.setLastState(current);
    for (int cycle = 1; cycle <= 1000; ++cycle) {
        if (std::rand() % 3 == 0) {
            slices = 1 + std::rand() % 16;
            current = wxString::Format("state %d", cycle);
        }
        const RenderControl::Check check = control.check(current);
        finished += check.kind == RenderControl::Check::FINISHED;
        cancelled += check.kind == RenderControl::Check::CANCEL_REQUESTED;
        // Polls come at uneven gaps, shorter and longer than a render.
        std::this_thread::sleep_for(std::chrono::microseconds(std::rand() % 1500));
        if (std::rand() % 50 == 0 && control.waitForThread()) {
            // A check may start the held-back change; the synchronous render waits for it, as undo does.
            control.check(current);
            ASSERT_TRUE(control.waitForThread());
            EXPECT_TRUE(control.renderSync(control.loop(), current, nullptr));
            EXPECT_TRUE(control.hasOutputFor(current));
        }
    }
    ASSERT_TRUE(control.waitForThread());
    // The polling settles on the last state's output.
    for (int i = 0; i < 4 && !control.hasOutputFor(current); ++i) {
        control.check(current);
        ASSERT_TRUE(control.waitForThread());
    }
    control.check(current);
    EXPECT_TRUE(control.hasOutputFor(current));
    EXPECT_GT(finished, 0);
    EXPECT_GT(cancelled, 0);
}
