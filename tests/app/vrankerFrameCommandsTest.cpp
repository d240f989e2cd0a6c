/*
 * Drives the main window by command ids, hand-made events and direct calls, and checks that menus,
 * tool bars, panes and grids stay in step. The FrameTest fixture supplies the frame and the
 * enabled query, and command sends an id to the frame. The first tests compare the menus and bars
 * with a table and follow the check marks; later ones cover pane visibility, titles, recent files
 * and focus. The last follows one effect through the pattern commands with linking on and off.
 */
#include "FrameTestSupport.h"
#include "XScreenshot.h"

#include "ProgramFolders.h"
#include "ProgressGrid.h"
#include "WarpGrid.h"

#include <algorithm>

#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>

using frametest::command;
using frametest::FrameTest;

namespace {

// TRANSPORT stands for getToolbar() and PATTERN for getMapToolbar(). A command has just one value,
// so a tool expected on one bar must be missing from the other.
enum Bar { NONE, TRANSPORT, PATTERN };

// With menu false the id must be absent from the menu bar, not merely disabled.
struct Command {
    int id;
    bool menu;
    Bar bar;
};

// Every command and where the user reaches it.
const Command COMMANDS[] = {
    {ID_OPEN, true, TRANSPORT},           {ID_SAVE, true, TRANSPORT},
    {ID_SAVE_SONG, true, NONE},           {ID_SHARE_PRESET, true, TRANSPORT},
    {ID_PLAY_VRANKED, true, TRANSPORT},   {ID_CLEAR_EFFECTS, false, PATTERN},
    {ID_LINK_EFFECTS, false, PATTERN},    {ID_LOOP, true, TRANSPORT},
    {ID_PLAY_ORIGINAL, true, TRANSPORT},  {ID_PAUSE, true, TRANSPORT},
    {ID_HELP, true, PATTERN},             {ID_CONTROLS, true, PATTERN},
    {ID_TRANSPORT_ONLY, true, TRANSPORT}, {ID_ORIGINAL_ORDER, false, PATTERN},
    {ID_CLEAR_PATTERN, false, PATTERN},   {ID_INVERT_ORDER, false, PATTERN},
    {ID_SHUFFLE, false, PATTERN},         {ID_WARP, false, PATTERN},
    {ID_ROTATE_LEFT, false, PATTERN},     {ID_ROTATE_RIGHT, false, PATTERN},
    {ID_STOP, true, TRANSPORT},           {ID_RESTORE_PRESET, true, NONE},
    {ID_LOAD_STATE, true, NONE},          {ID_SAVE_STATE, true, NONE},
    {ID_TOGGLE_PLAY, true, NONE},         {ID_CHECK_UPDATES, true, NONE},
    {wxID_EXIT, true, NONE},              {wxID_UNDO, true, TRANSPORT},
    {wxID_REDO, true, TRANSPORT},         {wxID_ABOUT, true, NONE},
};

} // namespace

TEST_F(FrameTest, EveryCommandHasItsMenuItemAndTool)
{
    for (const Command& c : COMMANDS) {
        // Presence is compared in both directions, so an item or tool in a place the table doesn't
        // list fails as well.
        EXPECT_EQ(frame->GetMenuBar()->FindItem(c.id) != nullptr, c.menu) << c.id;
        EXPECT_EQ(frame->getToolbar()->FindTool(c.id) != nullptr, c.bar == TRANSPORT) << c.id;
        EXPECT_EQ(frame->getMapToolbar()->FindTool(c.id) != nullptr, c.bar == PATTERN) << c.id;
    }
    // Check items and plain items as the menus define them.
    for (int id : {ID_PAUSE, ID_LOOP, ID_CONTROLS, ID_TRANSPORT_ONLY, ID_HELP})
        EXPECT_TRUE(frame->GetMenuBar()->FindItem(id)->IsCheckable()) << id;
    for (int id : {ID_PLAY_ORIGINAL, ID_PLAY_VRANKED, ID_STOP, ID_OPEN})
        EXPECT_FALSE(frame->GetMenuBar()->FindItem(id)->IsCheckable()) << id;
    // The fixed items come first and end with quit; the start-up loop is the one recent file.
    wxMenu* file = frame->GetMenuBar()->GetMenu(0);
    // Positions count from 0: eight fixed items, a separator and one recent file make the 10
    // below.
    EXPECT_EQ(file->FindItemByPosition(7)->GetId(), wxID_EXIT);
    EXPECT_EQ(file->GetMenuItemCount(), 10u);
}

TEST_F(FrameTest, CheckItemsAndToolsFollowTheirFlags)
{
    wxMenuBar* menus = frame->GetMenuBar();
    ASSERT_TRUE(frame->isControlsShown());
    EXPECT_TRUE(menus->IsChecked(ID_CONTROLS));
    EXPECT_TRUE(frame->getMapToolbar()->GetToolToggled(ID_CONTROLS));
    command(frame, ID_CONTROLS); // the menu item or the tool: one handler
    EXPECT_FALSE(frame->isControlsShown());
    EXPECT_FALSE(menus->IsChecked(ID_CONTROLS));
    EXPECT_FALSE(frame->getMapToolbar()->GetToolToggled(ID_CONTROLS));
    EXPECT_FALSE(frame->getAuiManager().GetPane("settingsBook").IsShown());
    command(frame, ID_CONTROLS);
    EXPECT_TRUE(frame->getAuiManager().GetPane("settingsBook").IsShown());

    // Help starts hidden, unlike the controls, so a single command shows it.
    command(frame, ID_HELP);
    EXPECT_TRUE(menus->IsChecked(ID_HELP));
    EXPECT_TRUE(frame->getMapToolbar()->GetToolToggled(ID_HELP));
    EXPECT_TRUE(frame->getAuiManager().GetPane("helpPane").IsShown());

    // Linking starts on; while linked "clear effects" cannot be used.
    EXPECT_TRUE(frame->getMapToolbar()->GetToolToggled(ID_LINK_EFFECTS));
    EXPECT_FALSE(frame->getMapToolbar()->GetToolEnabled(ID_CLEAR_EFFECTS));
    command(frame, ID_LINK_EFFECTS);
    EXPECT_FALSE(frame->getMapToolbar()->GetToolToggled(ID_LINK_EFFECTS));
    EXPECT_TRUE(frame->getMapToolbar()->GetToolEnabled(ID_CLEAR_EFFECTS));
}

TEST_F(FrameTest, PaneCloseButtonsRunTheTogglesAndAreVetoed)
{
    // The two panes start in opposite states: settingsBook goes from shown to hidden, helpPane
    // from hidden to shown. The close event therefore runs a toggle and does not simply hide.
    for (const char* name : {"settingsBook", "helpPane"}) {
        wxAuiPaneInfo& pane = frame->getAuiManager().GetPane(name);
        // Copied before the event, because pane refers to the manager's live record and changes
        // with the toggle.
        const bool shown = pane.IsShown();
        wxAuiManagerEvent event(wxEVT_AUI_PANE_CLOSE);
        event.SetManager(&frame->getAuiManager());
        event.SetPane(&pane);
        // The event is handled before this call returns, so its veto can be read straight
        // afterwards.
        frame->ProcessWindowEvent(event);
        // The veto keeps the manager from closing the pane itself. The toggle then stays the one
        // place that changes visibility, and the flag and check mark keep up with it.
        EXPECT_TRUE(event.GetVeto()) << name;
        EXPECT_NE(frame->getAuiManager().GetPane(name).IsShown(), shown) << name;
    }
    EXPECT_FALSE(frame->isControlsShown());
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(ID_CONTROLS));
}

TEST_F(FrameTest, TransportOnlyViewShrinksToTheToolBarAndComesBack)
{
    // Help is opened first so that all eight panes are visible and each of them has to come back.
    frame->DoToggleHelp();
    const wxSize before = frame->GetSize();
    wxAuiManager& aui = frame->getAuiManager();
    frame->DoTransportOnly();
    for (const char* name : {"mapToolbar", "settingsBook", "effectsGrid", "mapGrid", "waveformL", "waveformR",
                             "helpPane", "progressGrid"})
        EXPECT_FALSE(aui.GetPane(name).IsShown()) << name;
    EXPECT_TRUE(aui.GetPane("toolbar").IsShown());
    EXPECT_LT(frame->GetSize().GetHeight(), before.GetHeight());
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(ID_TRANSPORT_ONLY));
    // Commands that show a single pane are disabled while only the transport bar is up.
    EXPECT_FALSE(enabled(ID_HELP));
    EXPECT_FALSE(enabled(ID_CONTROLS));

    frame->DoTransportOnly();
    for (const char* name : {"mapToolbar", "settingsBook", "effectsGrid", "mapGrid", "waveformL", "waveformR",
                             "helpPane", "progressGrid"})
        EXPECT_TRUE(aui.GetPane(name).IsShown()) << name;
    // The full size returns exactly, not just the panes, so it has to be kept across the switch.
    EXPECT_EQ(frame->GetSize(), before);
    EXPECT_FALSE(frame->getToolbar()->GetToolToggled(ID_TRANSPORT_ONLY));
    EXPECT_TRUE(enabled(ID_HELP));
}

TEST_F(FrameTest, TitlesAndTheRecentFiles)
{
    struct Case {
        const char* path;
        const char* title;
    } cases[] = {{"/loops/Amen_Break.wav", "Amen Break.wav - vranker"},
                 {"/loops/drum_loop_2", "drum loop 2 - vranker"},
                 {"/a.b/x_y.flac", "x y.flac - vranker"}};
    for (const Case& c : cases) {
        // The folder is dropped, underscores turn into spaces and the extension stays. The dot in
        // the folder name "/a.b/" has no effect.
        frame->updateTitle(c.path);
        EXPECT_EQ(frame->GetTitle(), c.title);
    }
    // Ten opened files: the nine newest below a separator below quit.
    const wxString loops[] = {"Amen_Break.wav", "Four_Floor.wav", "Half_Time_Mono.wav"};
    for (int i = 0; i < 10; ++i) {
        // i % 3 reuses three source loops, so each copy gets its own name to count as a separate
        // recent file.
        const wxString copy = wxString::FromUTF8(testfiles::scratchDir()) + wxString::Format("loop%d.wav", i);
        ASSERT_TRUE(wxCopyFile(getSamplesDir() + loops[i % 3], copy));
        ASSERT_TRUE(frame->DoOpen(frame->loop(), copy));
    }
    wxMenu* file = frame->GetMenuBar()->GetMenu(0);
    const size_t count = file->GetMenuItemCount();
    // Eleven files have been opened counting the start-up loop, but only nine are listed; the
    // start-up loop and loop0.wav have dropped out.
    ASSERT_EQ(count, 8u + 1u + 9u);
    EXPECT_EQ(file->FindItemByPosition(7)->GetId(), wxID_EXIT);
    EXPECT_TRUE(file->FindItemByPosition(8)->IsSeparator());
    // The list runs from newest to oldest: loop9.wav at position 9 down to loop1.wav at position
    // 17.
    EXPECT_TRUE(file->FindItemByPosition(9)->GetItemLabel().EndsWith("loop9.wav"));
    EXPECT_TRUE(file->FindItemByPosition(17)->GetItemLabel().EndsWith("loop1.wav"));
}

TEST_F(FrameTest, TabLeavesTheSliceCountForThePatternGrid)
{
    frame->getSliceNoCtrl()->SetFocus();
    // Lets the pending focus change take effect before the key is sent; the yield after the key
    // does the same for the move to the grid.
    wxYield();
    wxKeyEvent tab(wxEVT_CHAR_HOOK);
    tab.m_keyCode = WXK_TAB;
    // The event goes to the frame, so this is what names the slice count as the control the key
    // was pressed in.
    tab.SetEventObject(frame->getSliceNoCtrl());
    frame->ProcessWindowEvent(tab);
    wxYield();
    wxWindow* focus = wxWindow::FindFocus();
    ASSERT_TRUE(focus);
    // A wxGrid is made of child windows, and the focus may sit on one of them instead of the grid
    // itself.
    EXPECT_TRUE(focus == frame->getMapGrid() || focus->GetParent() == frame->getMapGrid());
    // Other keys travel on to the focused window.
    wxKeyEvent other(wxEVT_CHAR_HOOK);
    other.m_keyCode = 'A';
    // A key travels on if no handler took it or if the handler skipped it, so either outcome
    // passes.
    EXPECT_FALSE(frame->ProcessWindowEvent(other) && !other.GetSkipped());
}

TEST_F(FrameTest, MaximisedPatternPaneDisablesTheViewCommands)
{
    wxAuiPaneInfo& pane = frame->getAuiManager().GetPane("mapGrid");
    frame->getAuiManager().MaximizePane(pane);
    EXPECT_TRUE(frame->isMapGridMaximized());
    // A maximised pane hides the others, so toggling the controls is disabled until the pane is
    // restored.
    EXPECT_FALSE(enabled(ID_CONTROLS));
    frame->getAuiManager().RestorePane(pane);
    EXPECT_TRUE(enabled(ID_CONTROLS));
}

TEST_F(FrameTest, ScreenshotOfTheWholeWindow)
{
    frame->SetPosition(wxPoint(0, 0));
    ASSERT_TRUE(xshot::root(xshot::path("app-screenshots", "main-window.png")));
    frame->DoTransportOnly();
    ASSERT_TRUE(xshot::root(xshot::path("app-screenshots", "transport-only.png")));
    // Switches back so that the frame ends the test in its full view.
    frame->DoTransportOnly();
}

TEST_F(FrameTest, PatternCommandsMoveTheEffectsOnlyWhileLinked)
{
    frame->getSliceNoCtrl()->SetValue(8);
    // Setting the value from code sends no change event, so the handler is called directly.
    frame->DoSliceNoChanged();
    EffectsGrid* effects = frame->getEffectsGrid();
    // Gives the slice played at each position, with -1 for an empty one.
    auto pattern = [&] {
        std::vector<int> p;
        frame->getMapGrid()->getPattern(p);
        return p;
    };
    // Gives the columns in which the reverse effect is switched on.
    auto reverse = [&] {
        std::vector<unsigned> on;
        effects->getEffectSlices("reverse", on);
        return on;
    };
    command(frame, ID_ORIGINAL_ORDER);
    effects->setEffectSlices("reverse", {0});
    // Slice 7 wraps round to the front and slice 0 moves to position 1, taking its effect along.
    command(frame, ID_ROTATE_RIGHT);
    EXPECT_EQ(pattern(), (std::vector<int>{7, 0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(reverse(), std::vector<unsigned>{1});

    command(frame, ID_LINK_EFFECTS); // unlinked from here on
    command(frame, ID_ROTATE_LEFT);
    EXPECT_EQ(pattern(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The effect stays in column 1 while the slices move back, so it now applies to slice 1
    // instead of slice 0.
    EXPECT_EQ(reverse(), std::vector<unsigned>{1});
    command(frame, ID_INVERT_ORDER);
    EXPECT_EQ(pattern(), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
    command(frame, ID_CLEAR_PATTERN);
    EXPECT_EQ(pattern(), std::vector<int>(8, -1));
    EXPECT_EQ(reverse(), std::vector<unsigned>{1});
    command(frame, ID_CLEAR_EFFECTS);
    EXPECT_TRUE(reverse().empty());

    // A warp by the notebook's warp pattern; with linking the effects follow their slices.
    command(frame, ID_LINK_EFFECTS);
    // With linking on again, the test starts afresh from the identity pattern and one effect on
    // slice 0.
    command(frame, ID_ORIGINAL_ORDER);
    effects->setEffectSlices("reverse", {0});
    frame->getSettingsBook()->warpGrid->applyOperation(1);
    std::string key;
    frame->getSettingsBook()->warpGrid->getWarpKey(key);
    // Stops here if the operation left no warp pattern, since the checks below need a warp that
    // moves slices.
    ASSERT_FALSE(key.empty());
    command(frame, ID_WARP);
    const std::vector<int> warped = pattern();
    EXPECT_NE(warped, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The expected column is looked up, so the test holds for whatever order the key gives: if
    // slice 0 lands at position 2, the effect must be in column 2.
    const auto slice0 = std::find(warped.begin(), warped.end(), 0) - warped.begin();
    EXPECT_EQ(reverse(), std::vector<unsigned>{static_cast<unsigned>(slice0)});

    // Growing keeps the cells and leaves the added columns empty; shrinking drops the last ones.
    frame->getSliceNoCtrl()->SetValue(12);
    frame->DoSliceNoChanged();
    std::vector<int> grown = pattern();
    ASSERT_EQ(grown.size(), 12u);
    // The eight warped cells keep their places and positions 8 to 11 are new.
    EXPECT_TRUE(std::equal(warped.begin(), warped.end(), grown.begin()));
    EXPECT_EQ(grown[11], -1);
    EXPECT_EQ(frame->getProgressGrid()->GetNumberCols(), 12);
    frame->getSliceNoCtrl()->SetValue(3);
    frame->DoSliceNoChanged();
    // The pattern grid's rows and the effects grid's columns both follow the slice count.
    EXPECT_EQ(frame->getMapGrid()->GetNumberRows(), 3);
    EXPECT_EQ(effects->GetNumberCols(), 3);
}
