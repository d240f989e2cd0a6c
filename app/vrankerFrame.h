#pragma once
// The main window: owns the loop object and every view, turns each edit of
// the machine state into a background render, renders on the GUI thread
// after an open, an undo or a redo, plays the rendered or the unprocessed
// loop, opens and saves loops, songs and documents, and keeps the undo
// history and the configuration. The window is a thin frame: the text
// forms, the render protocol, the history, the effect-chain assembly, the
// pattern and song logic, playback and the configuration live in parts of
// their own (app/core and app/), which its handlers call.
#include "CommandIds.h"
#include "CommunityClient.h"
#include "Configuration.h"
#include "PlayCache.h"
#include "Player.h"
#include "RenderControl.h"
#include "SettingsHost.h"
#include "StateHistory.h"

#include <wx/aui/aui.h>
#include <wx/filehistory.h>
#include <wx/frame.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ChainBox;
class EffectsGrid;
class GaplessLooper;
class LoopTimer;
class MediaCtrlPlayer;
class MediaTimer;
class MonochromeGrid;
class ProgressGrid;
class SettingsBook;
class WaveWindow;
class wxAuiToolBar;
class wxGridEvent;
class wxHtmlWindow;
class wxSpinCtrl;
class wxSpinEvent;

class vrankerFrame : public wxFrame, public SettingsHost, public PlayerListener {
public:
    vrankerFrame(wxWindow* parent, const wxString& title);
    ~vrankerFrame() override;

    // The machine state as one text, built from the controls as they are now.
    wxString getMachineState();
    // Applies a machine-state text to the controls; with reopen the loop it
    // names is opened (and rendered) too. A text that does not parse changes nothing.
    void setMachineState(const wxString& text, bool reopen) override;

    // Reads path into loop, renders it on the GUI thread and restarts the
    // undo history; false when nothing was read.
    bool DoOpen(LoopSlicer& loop, const wxString& path);
    void loadFactoryPreset(int row, bool reopen) override;
    bool loadMachineState(const wxString& path);

    // SettingsHost: what the notebook asks of the window.
    bool isControlsShown() const override { return controlsShown; }
    void setPlaybackCompensation(int milliseconds) override;
    wxString& shareAuthor() override { return shareAuthorText; }
    wxString& sharePasscode() override { return sharePasscodeText; }
    wxString& shareEmail() override { return shareEmailText; }

    // The state check of the 100 ms timer and the idle events.
    void DoCheckState();
    // Renders a loop object on the GUI thread with the current pattern and chains.
    void vrankSync(LoopSlicer& loop);
    // Waits for a running background render; false when it still runs after the limit.
    bool waitForThread();
    void buildEffectChains(LoopSlicer& loop);
    void updateWaveforms();
    void updateTitle(const wxString& path);
    void buildFileMenu(bool rebuild);

    // Playback: one file on two players used in turn, so that a loop repeats without a gap.
    bool play(const wxString& path);
    bool DoPlayVranked();
    void DoMediaLoaded();
    void startLoopTimer();
    void DoPause();
    void DoStop();
    void DoToggleLoop();
    void DoVolumeChanged();
    void DoMediaProgress();
    Player& getActiveMediaCtrl();
    Player& getStandbyMediaCtrl();

    // PlayerListener: the media controls' events.
    void onPlayerLoaded(Player& player) override;
    void onPlayerStateChanged(Player& player) override;
    void onPlayerFinished(Player& player) override;

    // Pattern commands on the pattern grid.
    void DoOriginalOrder(MonochromeGrid* grid);
    void DoInvertOrder(MonochromeGrid* grid);
    void DoShuffle(MonochromeGrid* grid);
    void DoWarp(MonochromeGrid* grid);
    void shuffleEffects();
    void warpEffects();
    void DoLinkEffects();
    void DoSliceNoChanged();

    // View toggles.
    void DoToggleControls();
    void DoToggleHelp();
    void DoTransportOnly();
    void DoToggleEffects();
    void DoToggleWaveforms();
    void showProgressPane();
    void loadHelp();
    bool isMapGridMaximized();

    // The parts the window is built from; tests reach them here.
    RenderControl& renderControl() { return *render; }
    LoopSlicer& loop() { return render->loop(); }
    StateHistory& undoHistory() { return history; }
    SettingsBook* getSettingsBook() const { return settingsBook; }
    MonochromeGrid* getMapGrid() const { return mapGrid; }
    EffectsGrid* getEffectsGrid() const { return effectsGrid; }
    ProgressGrid* getProgressGrid() const { return progressGrid; }
    wxSpinCtrl* getSliceNoCtrl() const { return sliceNoCtrl; }
    wxSpinCtrl* getVolumeCtrl() const { return volumeCtrl; }
    wxAuiToolBar* getToolbar() const { return toolbar; }
    wxAuiToolBar* getMapToolbar() const { return mapToolbar; }
    wxAuiManager& getAuiManager() { return auiManager; }
    wxTimer* getStateTimer() const { return stateTimer.get(); }
    const wxString& getInputFile() const { return inputFile; }
    bool isLoopLoaded() const { return loopLoaded; }
    const std::vector<double>& getEnvelopeLeft() const { return envelopeLeft; }
    const std::vector<double>& getEnvelopeRight() const { return envelopeRight; }
    GaplessLooper& getLooper() { return *looper; }
    const PlayCache& getPlayCache() const { return playCache; }
    const std::vector<wxString>& getTempFiles() const { return tempFiles; }
    bool isPreviewPlaying() const { return previewPlaying; }
    int getProgressSlice() const { return progressSlice; }

    // Asks for a file: the dialog's title, wildcard and style; an empty path
    // for a cancelled dialog. Tests answer it themselves.
    std::function<wxString(const wxString& title, const wxString& wildcard, long style)> chooseFile;
    // Asks a yes/no question; true for yes. Tests answer it themselves.
    std::function<bool(const wxString& question)> confirm;
    // Saves the rendered loop of the current state, rendering it first when needed.
    void saveLoop(const wxString& chosenPath);
    // Builds a song from a fresh render of the input loop, then asks where to write it.
    void saveSong();
    void saveMachineState(const wxString& chosenPath);

    // Called after the effect lists of a render are built; tests add effects here.
    std::function<void(LoopSlicer&)> onChainsBuilt;
    // How long a command waits for a running render before it gives up.
    std::chrono::milliseconds waitLimit = RenderControl::WAIT_LIMIT;

private:
    // Construction, split by role.
    void buildMenus();
    void buildStatusBar();
    void loadIcons();
    void buildToolbars();
    void addPanes();
    void installAuxCsd();
    wxBitmap icon(const char* file) const;
    void setStatus(const wxString& text, int field = STATUS_MESSAGE);
    void setStatusIfChanged(const wxString& text, int field);
    void checkTool(wxAuiToolBar* bar, int id, bool on);
    void mirrorPause();
    void createPlayers();

    // Event handlers (the event table at the top of the .cpp files).
    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnUpdateFileCommands(wxUpdateUIEvent& event);
    void OnUpdateUndo(wxUpdateUIEvent& event);
    void OnUpdateRedo(wxUpdateUIEvent& event);
    void OnUpdateViewCommands(wxUpdateUIEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnPaneClose(wxAuiManagerEvent& event);
    void OnGridLabelClick(wxGridEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnFileHistory(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveSong(wxCommandEvent& event);
    void OnSharePreset(wxCommandEvent& event);
    void OnLoadMachineState(wxCommandEvent& event);
    void OnSaveMachineState(wxCommandEvent& event);
    void OnRestorePreset(wxCommandEvent& event);
    void OnCheckForUpdates(wxCommandEvent& event);
    void OnPlayVranked(wxCommandEvent& event);
    void OnPlayOriginal(wxCommandEvent& event);
    void OnTogglePlay(wxCommandEvent& event);
    void OnPause(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnToggleLoop(wxCommandEvent& event);
    void OnVolumeChanged(wxSpinEvent& event);
    void OnToggleHelp(wxCommandEvent& event);
    void OnToggleControls(wxCommandEvent& event);
    void OnTransportOnly(wxCommandEvent& event);
    void OnOriginalOrder(wxCommandEvent& event);
    void OnInvertOrder(wxCommandEvent& event);
    void OnRotateLeft(wxCommandEvent& event);
    void OnRotateRight(wxCommandEvent& event);
    void OnShuffle(wxCommandEvent& event);
    void OnWarp(wxCommandEvent& event);
    void OnClearPattern(wxCommandEvent& event);
    void OnClearEffects(wxCommandEvent& event);
    void OnLinkEffects(wxCommandEvent& event);
    void OnSliceNoChanged(wxSpinEvent& event);

    void DoUndoRedo(const wxString& text);
    // Applies the configuration; true when it asks for the transport-only view.
    bool readConfiguration();
    void writeConfiguration();
    void convertMp3(std::string& path);
    // The chosen path with the extension added; empty when the user declines
    // to replace a file that the added extension names.
    wxString savePathFor(const wxString& chosen, const wxString& extension);
    // The file the players can read for a loop path: an MP3 is decoded first.
    wxString playablePath(const wxString& path);
    void openFromCommand(const wxString& path);
    wxString showMessageAndPath(const wxString& message, const wxString& path) const;

    // The frame lock (see ScopedLock).
    wxCriticalSection criticalSection;
    int lockDepth = 0;

    wxString programFolder;
    wxString inputFile;
    wxString savedPerspective;
    int savedWidth = 0;
    int savedHeight = 0;
    wxString sharePreset;
    wxString shareAuthorText;
    wxString sharePasscodeText;
    wxString shareEmailText;
    wxString auxCsdPath;
    std::vector<wxString> effectRowNames;
    std::vector<wxString> finishingNames;
    std::vector<wxString> tempFiles;
    std::vector<double> envelopeLeft;
    std::vector<double> envelopeRight;
    StateHistory history;

    bool previewPlaying = false;
    bool effectsLinked = false;
    bool effectsPaneShown = false;
    bool waveformPanesShown = false;
    bool helpShown = false;
    bool controlsShown = false;
    bool transportOnly = false;
    bool loopLoaded = true;
    bool playVrankedMode = true;
    bool helpLoaded = false;
    bool closing = false;
    bool factoryPresetRestored = false;
    bool configOutOfDate = false;
    int lastSliceNo = 16;
    int progressSlice = -1;
    int idleCount = 0;

    Configuration config;
    wxFileHistory fileHistory{9, ID_FIRST_RECENT_FILE};
    wxAuiToolBar* toolbar = nullptr;
    wxAuiToolBar* mapToolbar = nullptr;
    wxSpinCtrl* sliceNoCtrl = nullptr;
    wxSpinCtrl* volumeCtrl = nullptr;
    SettingsBook* settingsBook = nullptr;
    wxHtmlWindow* helpWindow = nullptr;
    MonochromeGrid* mapGrid = nullptr;
    EffectsGrid* effectsGrid = nullptr;
    ProgressGrid* progressGrid = nullptr;
    WaveWindow* waveformL = nullptr;
    WaveWindow* waveformR = nullptr;
    wxMenu* fileMenu = nullptr;
    wxMenu* editMenu = nullptr;
    wxMenu* transportMenu = nullptr;
    wxMenu* viewMenu = nullptr;
    wxMenu* helpMenu = nullptr;
    wxAuiManager auiManager;
    std::map<std::string, wxBitmap> icons;

    // Playback; the looper goes before the players and the timer it uses.
    std::unique_ptr<MediaCtrlPlayer> mediaCtrlA;
    std::unique_ptr<MediaCtrlPlayer> mediaCtrlB;
    std::unique_ptr<MediaTimer> mediaTimerA;
    std::unique_ptr<MediaTimer> mediaTimerB;
    std::unique_ptr<LoopTimer> loopTimer;
    std::unique_ptr<GaplessLooper> looper;
    PlayCache playCache{tempFiles};

    CommunityClient community;
    std::unique_ptr<RenderControl> render;
    std::unique_ptr<wxTimer> stateTimer;

    wxDECLARE_EVENT_TABLE();
};
