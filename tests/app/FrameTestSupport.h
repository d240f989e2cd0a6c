#pragma once
// A main window built in scratch XDG folders, shown under Xvfb, with helpers
// that drive its polling the way its timer and idle events would.
#include "ChainBox.h"
#include "EffectsGrid.h"
#include "MonochromeGrid.h"
#include "SettingsBook.h"
#include "TestFiles.h"
#include "vrankerFrame.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace frametest {

// Fresh configuration and data folders for one window.
inline std::string freshXdg(const std::string& name)
{
    static int serial = 0;
    const std::string base = testfiles::scratchDir() + name + "-" + std::to_string(++serial) + "/";
    wxFileName::Mkdir(base + "config", 0700, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(base + "data", 0700, wxPATH_MKDIR_FULL);
    setenv("XDG_CONFIG_HOME", (base + "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (base + "data").c_str(), 1);
    return base;
}

// Deletes the window the way the toolkit does after Destroy().
inline void destroyFrame(vrankerFrame*& frame)
{
    if (!frame)
        return;
    frame->Destroy();
    for (int i = 0; i < 5 && wxTheApp->ProcessIdle(); ++i) {
    }
    frame = nullptr;
}

// A menu or tool command, as a click on either sends it.
inline void command(vrankerFrame* frame, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

// Holds a render inside the finishing chain until released.
struct RenderGate {
    std::atomic<bool> open{true};
    std::atomic<int> entered{0};

    class Effect : public SliceTransformer<double> {
    public:
        explicit Effect(RenderGate* gate) : gate(gate) {}
        void transform(LoopSlicer::Slice*, LoopSlicer::Slice*) override
        {
            gate->entered.fetch_add(1);
            while (!gate->open.load())
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        RenderGate* gate;
    };

    void attach(vrankerFrame* frame)
    {
        frame->onChainsBuilt = [this](LoopSlicer& loop) { loop.addFinishingTransformer(new Effect(this)); };
    }
    void waitEntered(int count) const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (entered.load() < count && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        xdg = freshXdg(::testing::UnitTest::GetInstance()->current_test_info()->name());
        frame = new vrankerFrame(nullptr, "vranker");
        frame->Show();
        wxYield();
    }
    void TearDown() override { destroyFrame(frame); }

    // One poll after any running render has reported.
    void settle()
    {
        ASSERT_TRUE(frame->renderControl().waitForThread(std::chrono::seconds(20)));
        frame->DoCheckState();
    }
    // An edit is picked up by one poll and its render shown by the next.
    void renderEdit()
    {
        frame->DoCheckState();
        settle();
    }
    bool hasCurrentOutput() { return frame->renderControl().hasOutputFor(frame->getMachineState()); }
    bool enabled(int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        return event.GetEnabled();
    }

    std::string xdg;
    vrankerFrame* frame = nullptr;
};

} // namespace frametest
