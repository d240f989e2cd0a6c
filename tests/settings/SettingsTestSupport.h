/*
 * Gives each test a fresh frame, grid and notebook, and deletes them afterwards. The helpers send
 * events directly to the notebook or its widgets, so handlers have finished when a helper returns
 * and the test can check at once. The fakes keep the calls they receive in vectors and take their
 * answers from public fields, which a test may change at any moment.
 */
#pragma once
// A test frame holding an effects grid and a settings notebook, with fakes
// for the main window and the community service.
#include "ChainBox.h"
#include "EffectsGrid.h"
#include "PresetCommunity.h"
#include "SettingsBook.h"
#include "SettingsHost.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/slider.h>
#include <wx/utils.h>

#include <string>
#include <utility>
#include <vector>

namespace settingstest {

// The order sets the row numbers of the grid, and tests use them directly: "tremolo" must stay row
// 8.
inline std::vector<wxString> effectRowNames()
{
    return {"master distort", "master filter", "master flanger", "master phaser", "master reverb",
            "master aux", "retrigger", "reverse", "tremolo", "tap delay", "lowpass", "highpass",
            "bandpass", "bandstop", "fade in", "fade out", "tapestop", "bitcrush", "downsample"};
}

inline std::vector<wxString> finishingNames()
{
    return {"master distort", "master filter", "master flanger", "master phaser", "master reverb",
            "master aux", "compress", "loudness", "enhance", "eq", "normalize", "pitch",
            "match bpm", "declick", "gate"};
}

struct FakeHost : SettingsHost {
    // Set to false to act as a hidden pane, in which case idle events leave the previews dirty.
    bool shown = true;
    std::vector<int> compensations;
    std::vector<std::pair<wxString, bool>> states;
    std::vector<std::pair<int, bool>> factoryLoads;
    wxString author = "me", passcode = "secret", email = "me@example.org";

    bool isControlsShown() const override { return shown; }
    void setPlaybackCompensation(int ms) override { compensations.push_back(ms); }
    void setMachineState(const wxString& text, bool reopen) override { states.emplace_back(text, reopen); }
    void loadFactoryPreset(int row, bool reopen) override { factoryLoads.emplace_back(row, reopen); }
    // These return references, so whatever a caller writes ends up in the fake's fields, where a
    // test can read it.
    wxString& shareAuthor() override { return author; }
    wxString& sharePasscode() override { return passcode; }
    wxString& shareEmail() override { return email; }
};

struct FakeCommunity : PresetCommunity {
    // When false, the three calls below return false, but they are still counted or recorded.
    bool online = true;
    wxString list;
    wxString state = "fileIn=/samples/loop.wav|sliceNo=8";
    bool rated = true;
    wxString downloadError;
    std::vector<std::pair<wxString, wxString>> downloads;
    std::vector<wxString> rates;
    int fetches = 0;

    bool fetchPresetList(wxString& text) override
    {
        ++fetches;
        // The text is emptied even when offline, so a caller never sees an old list after a failed
        // fetch.
        text.clear();
        if (online)
            text = list;
        return online;
    }
    bool downloadPreset(const wxString& title, const wxString& user, wxString& out,
                        wxString& error) override
    {
        // The error text is handed over on success too; the output state is written only when
        // online.
        error = downloadError;
        downloads.emplace_back(title, user);
        if (online)
            out = state;
        return online;
    }
    // The author pointer is written through without a check, so it must not be null. The last two
    // strings are left untouched.
    bool ratePreset(wxWindow*, const wxString& title, wxString* author, wxString*, wxString*) override
    {
        rates.push_back(title);
        *author = "rated";
        return online && rated;
    }
};

inline void pump(int rounds = 10)
{
    for (int i = 0; i < rounds; ++i) {
        wxYield();
        // Previews are rebuilt on idle, so each round asks for idle processing after the waiting
        // events are handled.
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    }
}

class BookTest : public ::testing::Test {
protected:
    void SetUp() override { build(333); }
    void TearDown() override { destroyFrame(); }

    // At once, while the fakes the notebook points to still live.
    void destroyFrame()
    {
        // Also deletes the grid and the notebook, which are children of the frame. Their pointers
        // are not cleared, so they must not be used until the next build().
        delete frame;
        frame = nullptr;
    }

    void build(int width)
    {
        // The frame size is fixed; only the width passed to the notebook varies between tests.
        frame = new wxFrame(nullptr, wxID_ANY, "settings", wxPoint(0, 0), wxSize(700, 900));
        grid = new EffectsGrid(frame, wxID_ANY, effectRowNames(), 16, 16, -1, false);
        book = new SettingsBook(frame, &host, wxID_ANY, grid, width, finishingNames(), &community);
        // Captures the notebook's messages so that a test can read them.
        book->showMessage = [this](const wxString& caption, const wxString& text) {
            messages.emplace_back(caption, text);
        };
    }

    void idle()
    {
        wxIdleEvent event;
        book->GetEventHandler()->ProcessEvent(event);
    }

    void sendScroll(wxWindow* w, wxEventType type = wxEVT_SCROLL_THUMBTRACK)
    {
        wxScrollEvent event(type, w->GetId());
        event.SetEventObject(w);
        w->ProcessWindowEvent(event);
    }

    void sendCommand(wxWindow* w, wxEventType type, int value = 0)
    {
        wxCommandEvent event(type, w->GetId());
        event.SetEventObject(w);
        // Handlers may read the new value from the event instead of the widget, so a test should
        // pass the value it has just set.
        event.SetInt(value);
        w->ProcessWindowEvent(event);
    }

    void click(int id)
    {
        // Searches only inside the notebook. If the id is missing, the assertion leaves this
        // helper and the calling test goes on.
        wxWindow* w = wxWindow::FindWindowById(id, book);
        ASSERT_NE(w, nullptr) << id;
        sendCommand(w, wxEVT_BUTTON);
    }

    int dirtyCount() const
    {
        int n = 0;
        for (bool d : book->previewDirty)
            n += d;
        return n;
    }

    // Both fakes outlast a rebuild within one test, so calls recorded before destroyFrame() are
    // still there afterwards.
    FakeHost host;
    FakeCommunity community;
    std::vector<std::pair<wxString, wxString>> messages;
    wxFrame* frame = nullptr;
    EffectsGrid* grid = nullptr;
    SettingsBook* book = nullptr;
};

} // namespace settingstest
