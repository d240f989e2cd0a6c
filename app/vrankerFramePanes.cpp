// The main window's panes, status bar and view toggles.
#include "vrankerFrame.h"

#include "EffectsGrid.h"
#include "MediaCtrlPlayer.h"
#include "MonochromeGrid.h"
#include "PlayPosition.h"
#include "ProgressGrid.h"
#include "SettingsBook.h"
#include "WaveWindow.h"

#include <wx/aui/auibar.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/statusbr.h>

#include <algorithm>

namespace {

// The effects grid scrolls; a lower minimum than its 19 rows lets every pane
// keep its place in a 768-pixel window with GTK's taller bars.
constexpr int EFFECTS_MIN_HEIGHT = 6 * 16;
// Width in pixels of the middle fields, and the least width of the position field.
constexpr int STATUS_FIELD_WIDTH = 85;

// Every pane moves and docks on all sides with a border, and none floats.
wxAuiPaneInfo pane(const char* name, const wxString& caption)
{
    // The name is the key for GetPane and for matching panes in a saved perspective. It has to be
    // unique, and renaming a pane means changing each lookup as well.
    return wxAuiPaneInfo().Name(name).Caption(caption).Movable(true).Dockable(true).PaneBorder(true).Floatable(false);
}

// Sets the pane's weight when panes in one dock share the spare room. The value is a plain field
// with no chained setter, hence this wrapper around a copy. With weights 21 and 12, two panes
// alone in the dock get 21 and 12 parts of 33.
wxAuiPaneInfo withProportion(wxAuiPaneInfo info, int proportion)
{
    info.dock_proportion = proportion;
    return info;
}

} // namespace

// Creates the status bar and sizes its fields. The widths array lists five entries, so it has to
// be extended together with STATUS_FIELD_COUNT: C++ would fill added entries with zero.
void vrankerFrame::buildStatusBar()
{
    wxStatusBar* bar = CreateStatusBar(STATUS_FIELD_COUNT, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
    // The last field also holds the size grip (a square as high as the bar),
    // and GTK's font is wider than the one the 85 pixels were meant for: the
    // position field grows to hold its text, a border and a margin of 2
    // pixels on each side, and the grip.
    const int positionText = bar->GetTextExtent(PlayPosition::text(9 * 60000 + 59000, 9 * 60000 + 59000)).x;
    // The 4 * 2 is border plus margin on both sides, and the bar's height stands for the square
    // grip. A text of 110 pixels in a bar 24 high gives 110 + 8 + 24 = 142; a text of 40 gives 72,
    // so the minimum of 85 applies.
    const int positionWidth = std::max(STATUS_FIELD_WIDTH, positionText + 4 * 2 + bar->GetBestSize().y);
    // A negative width marks a field that stretches: the first one takes what the fixed fields
    // leave.
    const int widths[STATUS_FIELD_COUNT] = {-1, STATUS_FIELD_WIDTH, STATUS_FIELD_WIDTH, STATUS_FIELD_WIDTH,
                                            positionWidth};
    SetStatusWidths(STATUS_FIELD_COUNT, widths);
}

// Registers the windows with the pane manager. The bars, grids, settings book and help window have
// to exist by now, and effectRowNames has to be filled. Nothing is laid out until the manager's
// Update is called, which this method leaves to its caller.
void vrankerFrame::addPanes()
{
    // The book's width follows the number of effect rows: 19 rows give 17 * 19 + 10 = 333 pixels.
    const int rows = static_cast<int>(effectRowNames.size());
    const int bookWidth = 17 * rows + 10;
    // Sets the pattern pane's least height below, at 16 pixels a row with one row to spare: 16
    // slices give 17 * 16 = 272 pixels.
    const int slices = sliceNoCtrl->GetValue();

    // Higher layers lie further out. Layer 3 puts the bars outside the side panes on layer 2, so
    // they run across the full width above them.
    auiManager.AddPane(toolbar, pane("toolbar", "toolbar").ToolbarPane().Gripper(false).Top().Layer(3).Row(0).Position(0));
    // A second row: with GTK's spin buttons both bars do not fit the window's width side by side.
    auiManager.AddPane(mapToolbar,
                       pane("mapToolbar", "mapToolbar").ToolbarPane().Gripper(false).Top().Layer(3).Row(1).Position(0));
    // Starts hidden, so controlsShown has to start as false for the first toggle to show it. The
    // close button ends up in OnPaneClose.
    auiManager.AddPane(settingsBook, pane("settingsBook", _("controls"))
                                         .CaptionVisible(true)
                                         .Left().Layer(2).Row(0).Position(0)
                                         .MinSize(bookWidth, -1)
                                         .Resizable(false)
                                         .CloseButton(true)
                                         .Hide());
    // Starts hidden like the controls. Its page is loaded when the pane is first shown.
    auiManager.AddPane(helpWindow, pane("helpPane", _("help"))
                                       .CaptionVisible(true)
                                       .Right().Layer(2).Row(0).Position(0)
                                       .Resizable(true)
                                       .CloseButton(true)
                                       .Hide());
    // The centre panes share one dock and stack from top to bottom by position. This is the one
    // that starts visible, so at first it has the centre to itself.
    auiManager.AddPane(mapGrid, withProportion(pane("mapGrid", "pattern")
                                                   .CaptionVisible(true)
                                                   .Center().Layer(0).Row(0).Position(0)
                                                   .MinSize(-1, (slices + 1) * 16)
                                                   .Resizable(true)
                                                   .CloseButton(false)
                                                   .MaximizeButton(true)
                                                   .MinimizeButton(true),
                                               21));
    // Hidden until DoToggleEffects shows it. Without a caption or close button the user cannot
    // close it from the pane itself.
    auiManager.AddPane(effectsGrid, withProportion(pane("effectsGrid", "effects")
                                                       .CaptionVisible(false)
                                                       .Center().Layer(0).Row(0).Position(1)
                                                       .MinSize(-1, EFFECTS_MIN_HEIGHT)
                                                       .Resizable(true)
                                                       .CloseButton(false)
                                                       .Hide(),
                                                   12));
    // A narrow strip of fixed height that stays hidden until showProgressPane is called.
    auiManager.AddPane(progressGrid, withProportion(pane("progressGrid", "progress")
                                                        .CaptionVisible(false)
                                                        .Center().Layer(0).Row(0).Position(2)
                                                        .MinSize(-1, 18)
                                                        .Resizable(false)
                                                        .CloseButton(false)
                                                        .Hide(),
                                                    3));
    // Both waveform panes start hidden and are shown together by DoToggleWaveforms.
    auiManager.AddPane(waveformL, withProportion(pane("waveformL", _("left channel"))
                                                     .CaptionVisible(false)
                                                     .Center().Layer(0).Row(0).Position(3)
                                                     .MinSize(-1, 75)
                                                     .Resizable(true)
                                                     .CloseButton(false)
                                                     .Hide(),
                                                 6));
    // updateWaveforms also sets this pane's visibility, by whether the loop has two channels.
    auiManager.AddPane(waveformR, withProportion(pane("waveformR", _("right channel"))
                                                     .CaptionVisible(false)
                                                     .Center().Layer(0).Row(0).Position(4)
                                                     .MinSize(-1, 75)
                                                     .Resizable(true)
                                                     .CloseButton(false)
                                                     .Hide(),
                                                 6));
    // Playback is sound only: the first control's pane stays hidden for the whole run.
    if (wxWindow* media = mediaCtrlA ? mediaCtrlA->getControl() : nullptr)
        auiManager.AddPane(media, pane("mediaCtrl", _("media control"))
                                      .CaptionVisible(true)
                                      .Bottom().Layer(4).Row(0).Position(0)
                                      .MinSize(-1, 50)
                                      .Resizable(true)
                                      .CloseButton(false)
                                      .MaximizeButton(true)
                                      .MinimizeButton(true)
                                      .Hide());
}

// Flips the flag first and then sets the tool, the menu mark and the pane from it. Whichever of
// them the user clicked, all end up showing the same state, even though the clicked one has
// already toggled itself.
void vrankerFrame::DoToggleControls()
{
    controlsShown = !controlsShown;
    checkTool(mapToolbar, ID_CONTROLS, controlsShown);
    viewMenu->Check(ID_CONTROLS, controlsShown);
    auiManager.GetPane("settingsBook").Show(controlsShown);
    // Changes to a pane's info take effect only with Update, so one call at the end covers them.
    auiManager.Update();
}

void vrankerFrame::DoToggleHelp()
{
    helpShown = !helpShown;
    checkTool(mapToolbar, ID_HELP, helpShown);
    helpMenu->Check(ID_HELP, helpShown);
    // The page is loaded at first use, before the pane appears, so starting the program does not
    // wait for it.
    if (helpShown && !helpLoaded)
        loadHelp();
    auiManager.GetPane("helpPane").Show(helpShown);
    auiManager.Update();
}

// Loads the help page once. The test at the top makes repeated calls harmless, also for callers
// that do not look at helpLoaded themselves.
void vrankerFrame::loadHelp()
{
    if (helpLoaded)
        return;
    const wxString page = programFolder + "help/index.html";
    // A missing page is looked for again the next time the pane is shown.
    if (wxFileName::FileExists(page)) {
        // LoadPage is reached only for an existing file, so a missing page leaves helpLoaded false
        // and the pane empty.
        helpWindow->LoadPage(page);
        helpLoaded = true;
    }
}

// This method keeps just its own flag and the pane in step; no tool or menu mark is touched.
void vrankerFrame::DoToggleEffects()
{
    effectsPaneShown = !effectsPaneShown;
    auiManager.GetPane("effectsGrid").Show(effectsPaneShown);
    auiManager.Update();
}

// The two channels share one flag and change together.
void vrankerFrame::DoToggleWaveforms()
{
    waveformPanesShown = !waveformPanesShown;
    auiManager.GetPane("waveformL").Show(waveformPanesShown);
    auiManager.GetPane("waveformR").Show(waveformPanesShown);
    auiManager.Update();
}

// Shows the pane and does not toggle, so calling it again changes nothing. DoMediaProgress passes
// this pane's visibility along when it picks the slice to highlight.
void vrankerFrame::showProgressPane()
{
    auiManager.GetPane("progressGrid").Show();
    auiManager.Update();
}

// Switches between the full window and the transport bar alone. The way in saves the layout and
// size, the way out restores them. controlsShown, helpShown and the other pane flags are not
// touched, so they still fit the layout that comes back.
void vrankerFrame::DoTransportOnly()
{
    transportOnly = !transportOnly;
    if (!transportOnly) {
        // The saved text holds the visibility of each pane as well as its place, so panes that
        // were hidden before stay hidden.
        auiManager.LoadPerspective(savedPerspective, true);
        SetSize(savedWidth, savedHeight);
        checkTool(toolbar, ID_TRANSPORT_ONLY, false);
        viewMenu->Check(ID_TRANSPORT_ONLY, false);
        auiManager.Update();
        return;
    }
    // Layout and size have to be saved before any pane is hidden and before Fit shrinks the frame;
    // otherwise the small window would be what is restored later.
    savedPerspective = auiManager.SavePerspective();
    GetSize(&savedWidth, &savedHeight);
    checkTool(toolbar, ID_TRANSPORT_ONLY, true);
    viewMenu->Check(ID_TRANSPORT_ONLY, true);
    // The main tool bar is left out of this list, since it is what remains visible.
    for (const char* name : {"mapToolbar", "settingsBook", "effectsGrid", "mapGrid", "waveformL", "waveformR",
                             "helpPane", "progressGrid"})
        auiManager.GetPane(name).Hide();
    // The layout has to be applied before Fit, which sizes the frame to what is still shown.
    auiManager.Update();
    Fit();
}

bool vrankerFrame::isMapGridMaximized()
{
    return auiManager.GetPane("mapGrid").IsMaximized();
}

// View commands are greyed out while the window shows the transport alone or the pattern grid
// fills it. Toggling a pane then would change its flag while the saved or maximized layout still
// holds the old state.
void vrankerFrame::OnUpdateViewCommands(wxUpdateUIEvent& event)
{
    event.Enable(!toolbar->GetToolToggled(ID_TRANSPORT_ONLY) && !isMapGridMaximized());
}

void vrankerFrame::OnPaneClose(wxAuiManagerEvent& event)
{
    // The manager never hides a pane itself, so flags, tools and checks stay in step.
    const wxString name = event.GetPane() ? event.GetPane()->name : wxString();
    // A pane can be closed by its button only while it is visible, so toggling here amounts to
    // hiding it.
    if (name == "settingsBook")
        DoToggleControls();
    else if (name == "helpPane")
        DoToggleHelp();
    // The veto covers each pane, not just the two named above: the manager is kept from doing its
    // own closing after the toggle.
    event.Veto();
}

void vrankerFrame::OnToggleHelp(wxCommandEvent&)
{
    DoToggleHelp();
}

void vrankerFrame::OnToggleControls(wxCommandEvent&)
{
    DoToggleControls();
}

void vrankerFrame::OnTransportOnly(wxCommandEvent&)
{
    DoTransportOnly();
}
