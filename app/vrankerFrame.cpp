/*
 * Brings the main window up and takes it down again, and routes its events to their handlers. The
 * constructor builds the controls, restores the stored or factory state into them, creates the
 * render control that reads them, opens the first loop and only then starts the poll timer. The
 * destructor goes the other way: playback and timers stop, a running render is waited for, and the
 * configuration is written while the controls can still be read.
 */
#include "vrankerFrame.h"

#include "ChainBox.h"
#include "EffectChainBuilder.h"
#include "EffectsGrid.h"
#include "GaplessLooper.h"
#include "LoopTimer.h"
#include "MediaCtrlPlayer.h"
#include "MediaTimer.h"
#include "MonochromeGrid.h"
#include "ProgramFolders.h"
#include "ProgressGrid.h"
#include "ScopedLock.h"
#include "SettingsBook.h"
#include "WaveWindow.h"
#include "WrapCSound.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/grid.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/checkbox.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>

#include <cstdio>
#include <exception>

// The range entries rely on the numeric order of the IDs: whatever lies between ID_OPEN and
// ID_PLAY_VRANKED, or between ID_HELP and ID_CONTROLS, gets that range's update handler. A new ID
// placed inside a range joins it.
wxBEGIN_EVENT_TABLE(vrankerFrame, wxFrame)
    EVT_CLOSE(vrankerFrame::OnClose)
    EVT_TIMER(ID_STATE_TIMER, vrankerFrame::OnTimer)
    EVT_IDLE(vrankerFrame::OnIdle)
    EVT_UPDATE_UI_RANGE(ID_OPEN, ID_PLAY_VRANKED, vrankerFrame::OnUpdateFileCommands)
    EVT_UPDATE_UI(wxID_UNDO, vrankerFrame::OnUpdateUndo)
    EVT_UPDATE_UI(wxID_REDO, vrankerFrame::OnUpdateRedo)
    EVT_UPDATE_UI_RANGE(ID_HELP, ID_CONTROLS, vrankerFrame::OnUpdateViewCommands)
    EVT_MENU(ID_OPEN, vrankerFrame::OnOpen)
    EVT_MENU(ID_SAVE, vrankerFrame::OnSave)
    EVT_MENU(ID_SAVE_SONG, vrankerFrame::OnSaveSong)
    EVT_MENU(ID_SHARE_PRESET, vrankerFrame::OnSharePreset)
    EVT_MENU(ID_PLAY_VRANKED, vrankerFrame::OnPlayVranked)
    EVT_MENU(ID_CLEAR_EFFECTS, vrankerFrame::OnClearEffects)
    EVT_MENU(ID_LINK_EFFECTS, vrankerFrame::OnLinkEffects)
    EVT_MENU(ID_LOOP, vrankerFrame::OnToggleLoop)
    EVT_MENU(ID_PLAY_ORIGINAL, vrankerFrame::OnPlayOriginal)
    EVT_MENU(ID_PAUSE, vrankerFrame::OnPause)
    EVT_MENU(ID_HELP, vrankerFrame::OnToggleHelp)
    EVT_MENU(ID_CONTROLS, vrankerFrame::OnToggleControls)
    EVT_MENU(ID_TRANSPORT_ONLY, vrankerFrame::OnTransportOnly)
    EVT_MENU(ID_ORIGINAL_ORDER, vrankerFrame::OnOriginalOrder)
    EVT_MENU(ID_CLEAR_PATTERN, vrankerFrame::OnClearPattern)
    EVT_MENU(ID_INVERT_ORDER, vrankerFrame::OnInvertOrder)
    EVT_MENU(ID_SHUFFLE, vrankerFrame::OnShuffle)
    EVT_MENU(ID_WARP, vrankerFrame::OnWarp)
    EVT_MENU(ID_ROTATE_LEFT, vrankerFrame::OnRotateLeft)
    EVT_MENU(ID_ROTATE_RIGHT, vrankerFrame::OnRotateRight)
    EVT_MENU(ID_STOP, vrankerFrame::OnStop)
    EVT_MENU(ID_RESTORE_PRESET, vrankerFrame::OnRestorePreset)
    EVT_MENU(ID_LOAD_STATE, vrankerFrame::OnLoadMachineState)
    EVT_MENU(ID_SAVE_STATE, vrankerFrame::OnSaveMachineState)
    EVT_MENU(ID_TOGGLE_PLAY, vrankerFrame::OnTogglePlay)
    EVT_MENU(ID_CHECK_UPDATES, vrankerFrame::OnCheckForUpdates)
    EVT_MENU(wxID_EXIT, vrankerFrame::OnQuit)
    EVT_MENU(wxID_UNDO, vrankerFrame::OnUndo)
    EVT_MENU(wxID_REDO, vrankerFrame::OnRedo)
    EVT_MENU(wxID_ABOUT, vrankerFrame::OnAbout)
    EVT_MENU_RANGE(ID_FIRST_RECENT_FILE, ID_LAST_RECENT_FILE, vrankerFrame::OnFileHistory)
    EVT_SPINCTRL(ID_SLICE_NO, vrankerFrame::OnSliceNoChanged)
    EVT_SPINCTRL(ID_VOLUME, vrankerFrame::OnVolumeChanged)
    EVT_AUI_PANE_CLOSE(vrankerFrame::OnPaneClose)
    EVT_CHAR_HOOK(vrankerFrame::OnKeyDown)
    EVT_GRID_LABEL_LEFT_CLICK(vrankerFrame::OnGridLabelClick)
    EVT_DROP_FILES(vrankerFrame::OnDropFiles)
wxEND_EVENT_TABLE()

namespace {

// The state timer fires about ten times a second.
constexpr int STATE_POLL_MS = 100;
constexpr int ROW_HEIGHT = 16;
constexpr int PROGRESS_COLUMN_WIDTH = 28;
constexpr int WAVEFORM_HEIGHT = 75;

} // namespace

// The order of the steps matters: the slice control sizes the grids, the grids feed the settings
// book and the render control, and the history takes its first entry after the state is restored.
// Code called before render is created must not use it.
vrankerFrame::vrankerFrame(wxWindow* parent, const wxString& title)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(1024, 768), wxDEFAULT_FRAME_STYLE, "frame")
{
    // The start folder is taken from inputFile when the dialog opens, not now, so it follows the
    // current file. A cancelled dialog gives an empty path.
    chooseFile = [this](const wxString& title, const wxString& wildcard, long style) {
        wxString volume, folder;
        wxFileName::SplitPath(inputFile, &volume, &folder, nullptr, nullptr);
        wxFileDialog dialog(this, title, folder, wxEmptyString, wildcard, style, wxDefaultPosition, wxDefaultSize,
                            "filedlg");
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
    };
    // Any answer other than yes counts as a no.
    confirm = [this](const wxString& question) {
        return wxMessageBox(question, _("vranker"), wxYES_NO | wxICON_QUESTION, this) == wxYES;
    };
    initCsoundOnce();
    installAuxCsd();
    DragAcceptFiles(true);

    programFolder = getBaseDir();
    inputFile = getSamplesDir() + "Amen_Break.wav";
    // wxImage takes ownership of the handler; the test keeps a second one from being registered.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);

    buildMenus();
    buildStatusBar();
    loadIcons();
    buildToolbars();

    const int n = sliceNoCtrl->GetValue();
    // The map grid is square, with as many rows as columns: one of each per slice.
    mapGrid = new MonochromeGrid(this, wxID_ANY, n, n, ROW_HEIGHT, -1, true);
    mapGrid->numberLabels();
    finishingNames = EffectChainBuilder::finishingNames();
    effectRowNames = EffectChainBuilder::effectRowNames();
    effectsGrid = new EffectsGrid(this, wxID_ANY, effectRowNames, n, ROW_HEIGHT, -1, false);
    progressGrid = new ProgressGrid(this, wxID_ANY, n, ROW_HEIGHT, PROGRESS_COLUMN_WIDTH);
    progressGrid->showPosition(0);
    createPlayers();
    waveformL = new WaveWindow(this, wxID_ANY, wxDefaultPosition, wxSize(-1, WAVEFORM_HEIGHT));
    waveformR = new WaveWindow(this, wxID_ANY, wxDefaultPosition, wxSize(-1, WAVEFORM_HEIGHT));

    auiManager.SetManagedWindow(this);
    // Grows with the number of effect rows, so 20 rows give 17 * 20 + 10 = 350. The help window
    // takes the same width.
    const int bookWidth = 17 * static_cast<int>(effectRowNames.size()) + 10;
    settingsBook = new SettingsBook(this, this, wxID_ANY, effectsGrid, bookWidth, finishingNames, &community);
    settingsBook->setDefaultCommunityList();
    helpWindow = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxSize(bookWidth, -1),
                                  wxHW_SCROLLBAR_AUTO, "htmlWindow");
    addPanes();
    DoLinkEffects();

    // The answer is held back until the pane toggles below have run.
    const bool startTransportOnly = readConfiguration();
    // A stored state survives only a current configuration whose factory preset was found.
    if (configOutOfDate || !factoryPresetRestored)
        loadFactoryPreset(0, false);
    setMachineState(getMachineState(), false);

    DoToggleEffects();
    showProgressPane();
    DoToggleWaveforms();
    if (startTransportOnly)
        DoTransportOnly();

    // The restored state is the only entry, so undo cannot step behind the start-up state.
    history.reset(getMachineState());
    if (controlsShown)
        settingsBook->invalidatePreviews();
    progressGrid->reset();
    // An unticked box passes 0, whatever value the control beside it holds.
    setPlaybackCompensation(settingsBook->playbackCompensationCheckbox->GetValue()
                                ? settingsBook->playbackCompensation->GetValue()
                                : 0);

    // Both functions read the window's controls each time they are called, not now, so a render
    // gets the current pattern and effects. They capture this, so render must not outlive the
    // window.
    render = std::make_unique<RenderControl>(RenderControl::Sources{
        [this] {
            std::vector<int> pattern;
            mapGrid->getPattern(pattern);
            return pattern;
        },
        [this](LoopSlicer& loop) { buildEffectChains(loop); }});
    // An exception from the open is printed and goes no further, so the window still comes up.
    try {
        loopLoaded = DoOpen(render->loop(), inputFile);
        if (loopLoaded)
            updateTitle(inputFile);
    } catch (const std::exception& e) {
        std::printf("vrankerFrame c'tor: %s\n", e.what());
        std::fflush(stdout);
    }
    // Without this the first poll would compare with an empty text, take the start-up state for a
    // change and add it to the history a second time.
    render->setLastState(getMachineState());
    // The start-up open cleared the notice; the user should still see it.
    if (configOutOfDate)
        setStatus(Configuration::OUT_OF_DATE_MESSAGE);
    auiManager.Update();

    stateTimer = std::make_unique<wxTimer>(this, ID_STATE_TIMER);
    stateTimer->Start(STATE_POLL_MS);
}

// The timers stop before anything they could reach is released, and the render is waited for
// before the members go.
vrankerFrame::~vrankerFrame()
{
    DoStop();
    closing = true;
    // The casts give the list a single element type.
    for (wxTimer* timer : {static_cast<wxTimer*>(mediaTimerA.get()), static_cast<wxTimer*>(mediaTimerB.get()),
                           static_cast<wxTimer*>(loopTimer.get()), stateTimer.get()})
        if (timer)
            timer->Stop();
    // The render control's destructor waits for a worker that still runs.
    if (render && !render->waitForThread()) {
        // Reached when the render outlasts the ten seconds of WAIT_LIMIT. The wait then goes on
        // without limit in render.reset() below.
        std::printf("~vrankerFrame: waiting for the render to end\n");
        std::fflush(stdout);
    }
    // The child windows live until the base class destructor runs, so the controls still hold
    // their values here.
    if (settingsBook)
        writeConfiguration();
    // The manager has to let go of the frame before the frame is destroyed.
    auiManager.UnInit();
    looper.reset();
    mediaCtrlA.reset();
    mediaCtrlB.reset();
    mediaTimerA.reset();
    mediaTimerB.reset();
    loopTimer.reset();
    stateTimer.reset();
    render.reset();
}

// Destroy only queues a top-level window for deletion, so the destructor runs after the files are
// removed.
void vrankerFrame::OnClose(wxCloseEvent&)
{
    // The list can hold names that were reserved but never written, hence the test for each file.
    for (const wxString& file : tempFiles)
        if (wxFileName::FileExists(file))
            wxRemoveFile(file);
    Destroy();
}

// auxCsdPath is set even when there is no file to copy, so it can name a file that does not exist.
// The false passed to wxCopyFile forbids overwriting as well.
void vrankerFrame::installAuxCsd()
{
    const wxString name = "vranker_fx_aux.csd";
    auxCsdPath = getUserConfigDir() + name;
    const wxString shipped = getCsdDir() + name;
    // The user's copy is theirs to edit: it is never replaced.
    if (!wxFileName::FileExists(auxCsdPath) && wxFileName::FileExists(shipped))
        wxCopyFile(shipped, auxCsdPath, false);
}


void vrankerFrame::setStatus(const wxString& text, int field)
{
    SetStatusText(text, field);
}

// Leaves the status bar alone when the field already shows the text, and does nothing while the
// window has no status bar.
void vrankerFrame::setStatusIfChanged(const wxString& text, int field)
{
    if (GetStatusBar() && GetStatusBar()->GetStatusText(field) != text)
        SetStatusText(text, field);
}
