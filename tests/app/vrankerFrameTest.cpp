/*
 * Follows a state from an edit through rendering to the undo history. An edit only changes the
 * controls; DoCheckState, the poll called by hand here, notices the new state, records it and
 * starts a render on a worker thread, and a later poll shows the result. Undo renders at once on
 * the GUI thread instead, unless a worker is still busy. Tests that need a render to be under way
 * hold the worker at a RenderGate. The last tests feed the window bad files and odd machine state
 * texts.
 */
#include "FrameTestSupport.h"

#include "ProgramFolders.h"
#include "WarpGrid.h"

#include <sndfile.h>

#include <wx/slider.h>
#include <wx/spinctrl.h>

using frametest::FrameTest;
using frametest::RenderGate;

TEST_F(FrameTest, FirstStartRendersTheDefaultLoopBeforeTheWindowShows)
{
    EXPECT_TRUE(frame->isLoopLoaded());
    EXPECT_EQ(frame->getInputFile(), getSamplesDir() + "Amen_Break.wav");
    EXPECT_EQ(frame->loop().getState(), WAV16_HAS_DATA_OUT);
    EXPECT_TRUE(hasCurrentOutput());
    EXPECT_EQ(frame->GetTitle(), "Amen Break.wav - vranker");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(STATUS_CHANNELS), "stereo");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(STATUS_SAMPLE_RATE), "44100 Hz");
    // The start-up state is the only entry, so there is nothing to step to in either direction.
    EXPECT_EQ(frame->undoHistory().size(), 1u);
    EXPECT_FALSE(enabled(wxID_UNDO));
    EXPECT_FALSE(enabled(wxID_REDO));
    EXPECT_TRUE(enabled(ID_OPEN));
    // The user's copy of the aux orchestra is installed.
    EXPECT_TRUE(wxFileName::FileExists(getUserConfigDir() + "vranker_fx_aux.csd"));
    // Nothing changed since the start-up render: no render runs on the first polls.
    frame->DoCheckState();
    EXPECT_FALSE(frame->renderControl().isRunning());
}

TEST_F(FrameTest, EveryKindOfEditRendersAtTheNextPoll)
{
    SettingsBook* book = frame->getSettingsBook();
    // Each entry changes a different part of the state: map, effects, a setting and the effects
    // chain. They run on top of each other, so every step has to differ from the one before to
    // count as an edit.
    const std::function<void()> edits[] = {
        [&] { frame->getMapGrid()->setCell(true, 3, 0); },
        [&] { frame->getEffectsGrid()->setEffectSlices("reverse", {2, 5}); },
        [&] { book->setControlValue(settings::Ctl::normalizeTo, 50); },
        [&] {
            book->effectsChainBox->fromText("downsample#" + book->effectsChainBox->toText());
        },
    };
    size_t entries = frame->undoHistory().size();
    for (const auto& edit : edits) {
        edit();
        // The output still belongs to the state before the edit; nothing renders until the poll.
        EXPECT_FALSE(hasCurrentOutput());
        frame->DoCheckState();
        settle();
        EXPECT_TRUE(hasCurrentOutput());
        EXPECT_EQ(frame->undoHistory().size(), ++entries);
    }
}

TEST_F(FrameTest, FileCommandsAreDisabledWhileARenderRuns)
{
    RenderGate gate;
    // The gate is shut before it is attached, so the worker can't slip through before the checks.
    gate.open = false;
    gate.attach(frame);
    frame->getMapGrid()->setCell(true, 5, 1);
    frame->DoCheckState();
    // Waiting for the worker to reach the gate makes sure that the render really is running when
    // the commands are checked.
    gate.waitEntered(1);
    for (int id : {ID_OPEN, ID_SAVE, ID_SAVE_SONG, ID_SHARE_PRESET, ID_PLAY_VRANKED})
        EXPECT_FALSE(enabled(id)) << id;
    // The gate has to open before the wait below, or the worker would stay held until the time
    // limit.
    gate.open = true;
    ASSERT_TRUE(frame->renderControl().waitForThread(std::chrono::seconds(20)));
    // Enabled again as soon as the worker reports, before the poll shows its result.
    EXPECT_TRUE(enabled(ID_OPEN));
    // Collects the finished render, so that the test doesn't end with a result still pending.
    frame->DoCheckState();
}

TEST_F(FrameTest, UndoAndRedoStepThroughTheRenderedStates)
{
    const wxString first = frame->getMachineState();
    frame->getMapGrid()->setCell(true, 2, 0);
    renderEdit();
    const wxString second = frame->getMachineState();
    frame->getEffectsGrid()->setEffectSlices("tremolo", {1});
    renderEdit();
    const wxString third = frame->getMachineState();
    ASSERT_EQ(frame->undoHistory().size(), 3u);

    // The same event object is sent twice, each time for one step back.
    wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
    frame->ProcessWindowEvent(undo);
    EXPECT_EQ(frame->getMachineState(), second);
    EXPECT_TRUE(hasCurrentOutput()); // rendered at once on the GUI thread
    frame->ProcessWindowEvent(undo);
    EXPECT_EQ(frame->getMachineState(), first);
    EXPECT_FALSE(enabled(wxID_UNDO));
    EXPECT_TRUE(enabled(wxID_REDO));
    // Polls after an undo push nothing.
    frame->DoCheckState();
    EXPECT_EQ(frame->undoHistory().size(), 3u);

    wxCommandEvent redo(wxEVT_MENU, wxID_REDO);
    frame->ProcessWindowEvent(redo);
    EXPECT_EQ(frame->getMachineState(), second);
    // An edit after the undo cuts off the redo entry.
    frame->getMapGrid()->setCell(true, 7, 3);
    renderEdit();
    EXPECT_FALSE(enabled(wxID_REDO));
    // The entries are now the first state, the second and the new edit, which took the place of
    // the third.
    EXPECT_EQ(frame->undoHistory().size(), 3u);
    EXPECT_NE(frame->getMachineState(), third);
}

TEST_F(FrameTest, EditsDuringARenderAreRenderedOnceAfterIt)
{
    RenderGate gate;
    gate.open = false;
    gate.attach(frame);
    const size_t entries = frame->undoHistory().size();
    frame->getMapGrid()->setCell(true, 1, 0);
    frame->DoCheckState();
    gate.waitEntered(1);
    // Two more edits arrive while the worker is held. The polls can only record them and ask the
    // running render to stop, and the last poll finds nothing new.
    frame->getMapGrid()->setCell(true, 2, 1);
    frame->DoCheckState();
    frame->getMapGrid()->setCell(true, 3, 2);
    frame->DoCheckState();
    frame->DoCheckState();
    EXPECT_EQ(frame->renderControl().cancelFlag().load(), 1);
    gate.open = true;
    settle();                 // shows the cancelled render's result
    // The result that was just shown belongs to the first edit, two states behind the window.
    EXPECT_FALSE(hasCurrentOutput());
    frame->DoCheckState();    // starts the held-back change
    settle();
    EXPECT_TRUE(hasCurrentOutput());
    // All three edits get their own history entry although only two renders ran: the cancelled one
    // and one for the latest state. The middle state is never rendered by itself.
    EXPECT_EQ(frame->undoHistory().size(), entries + 3);
    EXPECT_EQ(gate.entered.load(), 2);
}

TEST_F(FrameTest, ATimedOutWaitLeavesTheLoopObjectAlone)
{
    RenderGate gate;
    gate.open = false;
    gate.attach(frame);
    // A short limit lets the undo give up on the held worker quickly.
    frame->waitLimit = std::chrono::milliseconds(100);
    frame->getMapGrid()->setCell(true, 4, 0);
    frame->DoCheckState();
    gate.waitEntered(1);

    wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
    // The undo needs the loop object that the worker is using, so it waits, runs into the limit
    // and leaves the rendering for later.
    frame->ProcessWindowEvent(undo);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(STATUS_MESSAGE), "timed out");
    EXPECT_TRUE(frame->renderControl().isRunning());
    // Opening has to refuse as well, because replacing the loop now would change data under the
    // running worker.
    EXPECT_FALSE(frame->DoOpen(frame->loop(), getSamplesDir() + "Four_Floor.wav"));
    EXPECT_EQ(frame->loop().channels, 2);

    gate.open = true;
    settle();
    // The undone state is rendered by the polling once the worker is done.
    frame->DoCheckState();
    settle();
    EXPECT_TRUE(hasCurrentOutput());
}

TEST_F(FrameTest, ClosingWhileARenderRunsWaitsForIt)
{
    RenderGate gate;
    gate.open = false;
    gate.attach(frame);
    frame->getMapGrid()->setCell(true, 6, 0);
    frame->DoCheckState();
    gate.waitEntered(1);
    // Closing blocks this thread until the render ends, so another thread has to open the gate. It
    // holds a reference to the gate and is joined before the gate goes out of scope.
    std::thread opener([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gate.open = true;
    });
    frame->Close();
    frametest::destroyFrame(frame);
    opener.join();
}

TEST_F(FrameTest, ASliceCountTypedWithoutItsEventResizesTheGridsAtTheNextPoll)
{
    // SetValue sends no event, so only the poll can notice the new count.
    frame->getSliceNoCtrl()->SetValue(5);
    frame->DoCheckState();
    EXPECT_EQ(frame->getMapGrid()->GetNumberCols(), 5);
    // The map grid is square, one row and one column for each slice, while the effects grid
    // follows the count in its columns only.
    EXPECT_EQ(frame->getMapGrid()->GetNumberRows(), 5);
    EXPECT_EQ(frame->getEffectsGrid()->GetNumberCols(), 5);
    settle();
    EXPECT_TRUE(hasCurrentOutput());
}

TEST_F(FrameTest, OpeningReportsMissingFilesDocumentsAndUnreadableFiles)
{
    const std::string junk = testfiles::scratchDir() + "junk.wav";
    FILE* f = std::fopen(junk.c_str(), "wb");
    std::fputs("not audio at all", f);
    std::fclose(f);
    struct Case {
        wxString path;
        wxString status;
        // The first two cases are turned down before the loop is touched. The third fails while
        // the file is being read, and by then the previous loop's output is gone.
        bool loopKept;
    } cases[] = {
        {"/no/such/loop.wav", "/no/such/loop.wav doesn't exist", true},
        {getPresetsDir() + "Amen_Shuffle.vrank", "not a sample", true},
        {wxString::FromUTF8(junk), "can't read " + wxString::FromUTF8(junk), false},
    };
    for (const Case& c : cases) {
        // Each case starts from a freshly opened, rendered loop, so loopKept doesn't depend on the
        // case before it.
        ASSERT_TRUE(frame->DoOpen(frame->loop(), getSamplesDir() + "Amen_Break.wav"));
        EXPECT_FALSE(frame->DoOpen(frame->loop(), c.path)) << c.path;
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(STATUS_MESSAGE), c.status);
        EXPECT_EQ(frame->loop().getState() == WAV16_HAS_DATA_OUT, c.loopKept) << c.path;
    }
    // A file named as an MP3 that the decoder cannot read: the reader gets it as it is, and says so.
    const std::string fakeMp3 = testfiles::scratchDir() + "not really.mp3";
    testfiles::writeFile(fakeMp3, "no frames here");
    EXPECT_FALSE(frame->DoOpen(frame->loop(), wxString::FromUTF8(fakeMp3)));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(STATUS_MESSAGE), "can't read " + wxString::FromUTF8(fakeMp3));
    // A float file opens at its own level.
    const std::string floats = testfiles::scratchDir() + "float.wav";
    ASSERT_TRUE(testfiles::writeWavAs(floats, std::vector<double>(2 * 44100, 0.25), 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
    ASSERT_TRUE(frame->DoOpen(frame->loop(), wxString::FromUTF8(floats)));
    // 0.25 * 32767 is 8191.75, and the tolerance of 1 allows for rounding either way. A level
    // scaled up to full range would be far off.
    EXPECT_NEAR(frame->loop().dataIn[0], 0.25 * 32767, 1.0);
    // A mono loop opens, renders and restarts the history.
    frame->getMapGrid()->setCell(true, 1, 1);
    // Adds a second history entry, so that the single entry expected after the open shows a
    // restart.
    renderEdit();
    ASSERT_TRUE(frame->DoOpen(frame->loop(), getSamplesDir() + "Half_Time_Mono.wav"));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(STATUS_CHANNELS), "mono");
    EXPECT_EQ(frame->undoHistory().size(), 1u);
    EXPECT_TRUE(hasCurrentOutput() || frame->loop().getState() == WAV16_HAS_DATA_IN);
}

TEST_F(FrameTest, MachineStateRoundTripsThroughTheWindow)
{
    frame->getMapGrid()->setCell(true, 0, 3);
    frame->getEffectsGrid()->setEffectSlices("bitcrush", {0, 15});
    frame->getSettingsBook()->setControlValue(settings::Ctl::pitchSemitones, -12);
    frame->getSettingsBook()->setControlValue(settings::Ctl::bitCrusherType, 2);
    const wxString text = frame->getMachineState();
    frame->setMachineState(text, false);
    EXPECT_EQ(frame->getMachineState(), text);
    // Every slice count from 1 to 32 survives a round trip.
    for (int n = 1; n <= 32; ++n) {
        // Every pass starts from the original text with its 16 slices, so what a small count cuts
        // off isn't missing in the next pass.
        wxString changed = text;
        changed.Replace("|sliceNo=16|", wxString::Format("|sliceNo=%d|", n));
        frame->setMachineState(changed, false);
        // The comparison is between two written states, not with the changed text. At 8 slices,
        // for example, the effect on slice 15 has no column to go to, so the first pass may alter
        // the text and the second must not.
        const wxString written = frame->getMachineState();
        frame->setMachineState(written, false);
        EXPECT_EQ(frame->getMachineState(), written) << n;
        EXPECT_EQ(frame->getMapGrid()->GetNumberCols(), n);
    }
}

TEST_F(FrameTest, AMachineStateIsOutsideInput)
{
    const wxString before = frame->getMachineState();
    // The whole text is dropped, including the complete fileIn pair in front of the name without a
    // value.
    frame->setMachineState("fileIn=/x.wav|sliceNo", false); // odd: ignored
    EXPECT_EQ(frame->getMachineState(), before);
    // Values out of range are pulled to the nearest limit, 99 to 32 slices and 5000 to 100, and
    // the unknown name does no harm to the rest.
    frame->setMachineState("sliceNo=99|normalizeTo=5000|bitCrusherType=9|bogus=1", false);
    EXPECT_EQ(frame->getSliceNoCtrl()->GetValue(), 32);
    EXPECT_EQ(frame->getMapGrid()->GetNumberCols(), 32);
    EXPECT_EQ(frame->getSettingsBook()->normalizeTo->GetValue(), 100);
    EXPECT_EQ(frame->getInputFile(), getSamplesDir() + "Amen_Break.wav"); // no fileIn keeps the loop
    // A path from another system is matched by its file name to the local samples folder, and a
    // slice count of 0 becomes 1.
    frame->setMachineState("fileIn=C:\\Program Files\\vranker\\samples\\Four_Floor.wav|sliceNo=0", true);
    EXPECT_EQ(frame->getInputFile(), getSamplesDir() + "Four_Floor.wav");
    EXPECT_EQ(frame->getSliceNoCtrl()->GetValue(), 1);
    EXPECT_TRUE(frame->isLoopLoaded());
}
