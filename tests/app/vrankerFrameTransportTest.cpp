/*
 * Plays loops through the window's real media controls and checks what follows from it: transport
 * status, toolbar and menu marks, cached files, waveforms and slice previews. A play command
 * renders the current state if needed, writes it to a temporary file and hands that to the looper,
 * which reports back through events. The tests therefore pump the event loop until a state is
 * reached. Opening another loop or closing the window has to remove the temporary files again.
 */
#include "FrameTestSupport.h"

#include "GaplessLooper.h"
#include "ProgramFolders.h"
#include "ProgressGrid.h"

#include <wx/aui/auibar.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>

using frametest::command;
using frametest::FrameTest;

namespace {

// Lets the media controls deliver their events until pred holds.
template <typename Pred>
bool pump(Pred pred, int ms = 5000)
{
    // A steady clock keeps the limit right even if the system time is changed during the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        // Events are delivered on this thread, so merely sleeping would never let the awaited
        // state arrive. On a time-out the function returns false and the caller's assertion fails
        // instead of hanging.
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

size_t existing(const std::vector<wxString>& files, const char* ending = ".wav")
{
    size_t n = 0;
    // The condition counts as 0 or 1, so a file that is listed but already deleted adds nothing.
    for (const wxString& f : files)
        n += f.EndsWith(ending) && wxFileName::FileExists(f);
    return n;
}

} // namespace

TEST_F(FrameTest, PlayVrankedCachesOneFilePerStateAndPlaysIt)
{
    ASSERT_TRUE(frame->getLooper().getActive().getId() == ID_MEDIA_A);
    command(frame, ID_PLAY_VRANKED);
    ASSERT_TRUE(pump([&] { return frame->getLooper().activeState() == PLAYER_PLAYING; }));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(STATUS_TRANSPORT), "playing");
    EXPECT_TRUE(frame->getToolbar()->GetToolToggled(ID_PLAY_VRANKED));
    EXPECT_EQ(frame->getPlayCache().size(), 1u);
    const wxString first = frame->getLooper().loadedFile();
    const size_t files = frame->getTempFiles().size();

    command(frame, ID_PLAY_VRANKED); // unchanged: the same file again, nothing written
    EXPECT_EQ(frame->getLooper().loadedFile(), first);
    EXPECT_EQ(frame->getTempFiles().size(), files);

    // An edit the polling has not seen yet: rendered on the spot, then played from a new file.
    std::vector<int> pattern;
    frame->getMapGrid()->getPattern(pattern);
    std::vector<int> changed = pattern;
    changed[0] = 9;
    // No poll follows this change, so the play command itself has to see that the output is out of
    // date.
    frame->getMapGrid()->setPattern(changed);
    command(frame, ID_PLAY_VRANKED);
    EXPECT_NE(frame->getLooper().loadedFile(), first);
    EXPECT_EQ(frame->getPlayCache().size(), 2u);
    // Files are found by state, not by order of use: returning to the first pattern brings back
    // the first file without a third cache entry.
    frame->getMapGrid()->setPattern(pattern); // back to the first state: its file is found
    command(frame, ID_PLAY_VRANKED);
    EXPECT_EQ(frame->getLooper().loadedFile(), first);

    command(frame, ID_STOP);
    // The status text changes when the player's stop event arrives, not when the command returns.
    ASSERT_TRUE(pump([&] { return frame->GetStatusBar()->GetStatusText(STATUS_TRANSPORT) == "stopped"; }));
    EXPECT_FALSE(frame->getToolbar()->GetToolToggled(ID_PLAY_VRANKED));

    // A new open clears the cache and its files.
    const std::vector<wxString> cached = frame->getTempFiles();
    // The list was copied beforehand, because the open clears the cache and the test still needs
    // the old names to look for on disk.
    ASSERT_TRUE(frame->DoOpen(frame->loop(), getSamplesDir() + "Four_Floor.wav"));
    EXPECT_EQ(frame->getPlayCache().size(), 0u);
    EXPECT_EQ(existing(cached), 0u);
}

TEST_F(FrameTest, TogglePlayStopsOrRepeatsTheLastPlayCommand)
{
    command(frame, ID_PLAY_ORIGINAL);
    ASSERT_TRUE(pump([&] { return frame->getLooper().activeState() == PLAYER_PLAYING; }));
    EXPECT_EQ(frame->getLooper().loadedFile(), frame->getInputFile());
    EXPECT_TRUE(frame->getToolbar()->GetToolToggled(ID_PLAY_ORIGINAL));
    EXPECT_FALSE(frame->getToolbar()->GetToolToggled(ID_PLAY_VRANKED));
    // The same command stops a playing loop and, once stopped, repeats whichever play command came
    // last, here the original rather than the rendering.
    command(frame, ID_TOGGLE_PLAY);
    ASSERT_TRUE(pump([&] { return frame->getLooper().activeState() == PLAYER_STOPPED; }));
    command(frame, ID_TOGGLE_PLAY); // the unprocessed loop again
    ASSERT_TRUE(pump([&] { return frame->getLooper().activeState() == PLAYER_PLAYING; }));
    EXPECT_EQ(frame->getLooper().loadedFile(), frame->getInputFile());

    command(frame, ID_PAUSE);
    // The marks change with the command itself, while the status text below has to wait for the
    // player's event.
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(ID_PAUSE));
    EXPECT_TRUE(frame->getToolbar()->GetToolToggled(ID_PAUSE));
    ASSERT_TRUE(pump([&] { return frame->GetStatusBar()->GetStatusText(STATUS_TRANSPORT) == "paused"; }));
    command(frame, ID_STOP); // stop clears the pause
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(ID_PAUSE));

    command(frame, ID_LOOP);
    EXPECT_TRUE(frame->getLooper().isLoopToggled());
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(ID_LOOP));
    // The menu item and the tool share one id, so both have to follow the looper's state rather
    // than each flip its own mark.
    command(frame, ID_LOOP); // the menu item after the tool: off again, both marks clear
    EXPECT_FALSE(frame->getLooper().isLoopToggled());
    EXPECT_FALSE(frame->getToolbar()->GetToolToggled(ID_LOOP));
}

TEST_F(FrameTest, TheWaveformsShowEveryRenderingAndTheRightPaneFollowsTheChannels)
{
    EXPECT_EQ(frame->getEnvelopeLeft().size(), 455u);
    EXPECT_EQ(frame->getEnvelopeRight().size(), 455u);
    EXPECT_TRUE(frame->getAuiManager().GetPane("waveformR").IsShown());
    frame->getSliceNoCtrl()->SetValue(8);
    frame->DoCheckState();
    ASSERT_TRUE(frame->renderControl().waitForThread(std::chrono::seconds(20)));
    // The worker being done isn't enough: this second poll takes over the result and redraws the
    // envelopes.
    frame->DoCheckState();
    // The number of points follows the slice count: half of the 16 slices leaves half of 455,
    // rounded down to 227.
    EXPECT_EQ(frame->getEnvelopeLeft().size(), 227u);

    ASSERT_TRUE(frame->DoOpen(frame->loop(), getSamplesDir() + "Half_Time_Mono.wav"));
    EXPECT_FALSE(frame->getAuiManager().GetPane("waveformR").IsShown());
    ASSERT_TRUE(frame->DoOpen(frame->loop(), getSamplesDir() + "Amen_Break.wav"));
    EXPECT_TRUE(frame->getAuiManager().GetPane("waveformR").IsShown());
}

TEST_F(FrameTest, AColumnLabelClickPreviewsThatSlice)
{
    // The last two arguments are row and column. A column of -1 marks a click on a row label, and
    // a row of -1, as in the next event, one on a column label.
    wxGridEvent rowLabel(frame->getMapGrid()->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, frame->getMapGrid(), 2, -1);
    const size_t before = frame->getTempFiles().size();
    frame->ProcessWindowEvent(rowLabel);
    EXPECT_EQ(frame->getTempFiles().size(), before); // row labels do nothing here

    wxGridEvent column(frame->getMapGrid()->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, frame->getMapGrid(), -1, 3);
    frame->ProcessWindowEvent(column);
    EXPECT_TRUE(frame->isPreviewPlaying());
    EXPECT_GT(frame->getTempFiles().size(), before);
    // Playback must be seen to start first, so that the end awaited below is the end of the slice
    // and not a preview that never ran.
    ASSERT_TRUE(pump([&] { return frame->getLooper().activeState() == PLAYER_PLAYING; }));
    // The slice is short: it ends, and the preview with it.
    ASSERT_TRUE(pump([&] { return !frame->isPreviewPlaying(); }));
    // With the preview over, -1 means that no slice is marked as playing.
    EXPECT_EQ(frame->getProgressSlice(), -1);
}

TEST_F(FrameTest, ClosingRemovesTheTemporaryFiles)
{
    command(frame, ID_PLAY_VRANKED);
    wxGridEvent column(frame->getMapGrid()->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, frame->getMapGrid(), -1, 0);
    frame->ProcessWindowEvent(column);
    // Copied while the window still exists, as its own list goes away with it.
    const std::vector<wxString> files = frame->getTempFiles();
    // The rendering and the previewed slice each leave a WAV file, so at least two must exist
    // before closing for the check afterwards to mean anything.
    ASSERT_GE(existing(files), 2u);
    command(frame, wxID_EXIT);
    frametest::destroyFrame(frame);
    EXPECT_EQ(existing(files), 0u);
    EXPECT_EQ(existing(files, ""), 0u);
}
