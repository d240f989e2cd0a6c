// The main window's playback: the two players, play vranked and play
// original, the loop, pause, stop and volume, the play position, the
// waveform envelopes and the slice preview.
#include "vrankerFrame.h"

#include "GaplessLooper.h"
#include "LoopTimer.h"
#include "MediaCtrlPlayer.h"
#include "MediaTimer.h"
#include "MonochromeGrid.h"
#include "PlayPosition.h"
#include "ProgressGrid.h"
#include "ScopedLock.h"
#include "SlicePreview.h"
#include "WaveEnvelope.h"
#include "WaveWindow.h"

#include <wx/aui/auibar.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>

#include <cstdio>

// Sets up the two players, their timers and the looper that switches between them. The looper is
// built from the players and the loop timer, so those have to exist first.
void vrankerFrame::createPlayers()
{
    mediaCtrlA = std::make_unique<MediaCtrlPlayer>(this, ID_MEDIA_A, "mediaCtrl");
    // The timer starts before the looper exists, which is why DoMediaProgress tests looper for
    // null.
    mediaTimerA = std::make_unique<MediaTimer>([this] { DoMediaProgress(); });
    mediaTimerA->start();
    loopTimer = std::make_unique<LoopTimer>();
    mediaCtrlB = std::make_unique<MediaCtrlPlayer>(this, ID_MEDIA_B, "mediaCtrl");
    mediaTimerB = std::make_unique<MediaTimer>([this] { DoMediaProgress(); });
    mediaTimerB->start();
    looper = std::make_unique<GaplessLooper>(*mediaCtrlA, *mediaCtrlB, *loopTimer);
    // The listeners are set last, because the callbacks use the looper without testing it.
    mediaCtrlA->setListener(this);
    mediaCtrlB->setListener(this);
    // Without a backend the rest of the program works; only playback is off.
    if (!mediaCtrlA->isCreated() || !mediaCtrlB->isCreated())
        setStatus(_(MediaCtrlPlayer::unavailableMessage));
}

Player& vrankerFrame::getActiveMediaCtrl()
{
    return looper->getActive();
}

Player& vrankerFrame::getStandbyMediaCtrl()
{
    return looper->getStandby();
}

void vrankerFrame::setPlaybackCompensation(int milliseconds)
{
    looper->setPlaybackCompensation(milliseconds);
}

// The looper owns the pause state, and starting or stopping can change it. Each of those methods
// therefore calls this to bring tool and menu back in line.
void vrankerFrame::mirrorPause()
{
    checkTool(toolbar, ID_PAUSE, looper->isPaused());
    transportMenu->Check(ID_PAUSE, looper->isPaused());
}

// The pause display is updated whether or not playback started; the result tells the caller which.
bool vrankerFrame::play(const wxString& path)
{
    const bool ok = looper->play(path);
    mirrorPause();
    return ok;
}

void vrankerFrame::DoMediaLoaded()
{
    ScopedLock lock(&criticalSection, &lockDepth);
    looper->mediaLoaded();
}

void vrankerFrame::startLoopTimer()
{
    looper->startLoopTimer();
}

void vrankerFrame::DoPause()
{
    looper->pause();
    mirrorPause();
}

void vrankerFrame::DoStop()
{
    // Without players there is nothing to stop, so an early call simply returns.
    if (!looper)
        return;
    looper->stop();
    mirrorPause();
}

// The new state is read back from the looper, not worked out here, so the display cannot drift
// from it.
void vrankerFrame::DoToggleLoop()
{
    looper->toggleLoop();
    checkTool(toolbar, ID_LOOP, looper->isLoopToggled());
    transportMenu->Check(ID_LOOP, looper->isLoopToggled());
}

void vrankerFrame::DoVolumeChanged()
{
    looper->setVolume(volumeCtrl->GetValue());
}

// Player events can still arrive while the window is closing, and are dropped then.
void vrankerFrame::onPlayerLoaded(Player&)
{
    if (!closing)
        DoMediaLoaded();
}

void vrankerFrame::onPlayerStateChanged(Player&)
{
    if (closing)
        return;
    // The active control's state counts, whichever control sent the event.
    const int state = looper->activeState();
    // The player does not know which kind of sound it plays, so playVrankedMode picks the tool to
    // check.
    if (state == PLAYER_PLAYING) {
        checkTool(toolbar, playVrankedMode ? ID_PLAY_VRANKED : ID_PLAY_ORIGINAL, true);
    } else if (state == PLAYER_STOPPED) {
        // A stop clears both play tools and the highlight, where -1 stands for no slice. It also
        // ends a slice preview, which lets DoMediaProgress run again.
        checkTool(toolbar, ID_PLAY_ORIGINAL, false);
        checkTool(toolbar, ID_PLAY_VRANKED, false);
        progressSlice = -1;
        progressGrid->reset();
        previewPlaying = false;
    }
    setStatus(wxGetTranslation(GaplessLooper::transportText(state)), STATUS_TRANSPORT);
}

void vrankerFrame::onPlayerFinished(Player&)
{
}

// Called by both timers. It moves the highlight and the position text with the active player.
// During a slice preview it does nothing, so the clicked column stays highlighted.
void vrankerFrame::DoMediaProgress()
{
    if (closing || previewPlaying || !looper)
        return;
    Player& active = looper->getActive();
    const int64_t pos = active.tell();
    const int64_t len = active.length();
    const int slice = PlayPosition::highlightTarget(pos, len, mapGrid->GetNumberCols(), progressSlice,
                                                    auiManager.GetPane("progressGrid").IsShown());
    // A negative result means the highlight stays where it is.
    if (slice >= 0) {
        progressSlice = slice;
        progressGrid->showPosition(slice);
    }
    // The text is set only when it differs, which avoids redrawing the field on each tick.
    setStatusIfChanged(PlayPosition::text(pos, len), STATUS_POSITION);
}

// Draws the rendered output, and returns early when there is none yet.
void vrankerFrame::updateWaveforms()
{
    ScopedLock lock(&criticalSection, &lockDepth);
    LoopSlicer& loop = render->loop();
    if (!loopLoaded || loop.getState() != WAV16_HAS_DATA_OUT || !waveformL || !waveformR)
        return;
    auiManager.GetPane("waveformR").Show(loop.channels == 2);
    auiManager.Update();
    if (!WaveEnvelope::build(loop.dataOut, loop.channels, mapGrid->GetNumberCols(), envelopeLeft, envelopeRight))
        return;
    // The window receives a pointer, so the envelopes are members of the frame and not local
    // variables.
    waveformL->setEnvelope(&envelopeLeft);
    if (loop.channels == 2)
        waveformR->setEnvelope(&envelopeRight);
}

// Plays the rendered loop for the current state and returns whether playback started. A cached
// file is tried first; otherwise the loop is rendered if needed, written to a temporary file,
// played and then cached.
bool vrankerFrame::DoPlayVranked()
{
    ScopedLock lock(&criticalSection, &lockDepth);
    // The result is used only after the cache lookup: a cached file does not need the loop object,
    // so it can play while the worker is still busy.
    const bool idle = waitForThread();
    const wxString state = getMachineState();
    const wxString cached = playCache.find(state);
    if (!cached.empty()) {
        if (play(cached))
            return true;
        std::printf("DoPlayVranked: !play ( vrankedFileMap[tmpState], loopIsToggled )\n");
        std::printf("DoPlayVranked: play() failed\n");
        std::fflush(stdout);
        return false;
    }
    // The worker still renders into the loop object: nothing to play yet.
    if (!idle)
        return false;
    LoopSlicer& loop = render->loop();
    // Only an output of the state the user hears now is played.
    if (loop.getState() == WAV16_HAS_DATA_IN || !render->hasOutputFor(state)) {
        vrankSync(loop);
        updateWaveforms();
    }
    // Tested again because vrankSync can fail and reports that in the status bar, not through a
    // return value.
    if (loop.getState() != WAV16_HAS_DATA_OUT || !render->hasOutputFor(state)) {
        std::printf("DoPlayVranked: w->getState() != WAV16_HAS_DATA_OUT\n");
        std::fflush(stdout);
        return false;
    }
    // narrow and wide are two forms of the file's path, one for writing the loop and one for the
    // player.
    const TempWav wav = playCache.reserve();
    if (wav.empty() || !loop.write(wav.narrow)) {
        std::printf("DoPlayVranked: !w->write\nDoPlayVranked: write() failed\n");
        std::fflush(stdout);
        return false;
    }
    if (!play(wav.wide)) {
        std::printf("DoPlayVranked: !play ( wideFileOut, loopIsToggled ) )\nDoPlayVranked: play() failed\n");
        std::fflush(stdout);
        return false;
    }
    // Stored only after play() succeeded, so a file that could not be played is not offered again
    // from the cache.
    playCache.add(state, render->outputState(), wav.wide);
    return true;
}

void vrankerFrame::OnPlayVranked(wxCommandEvent&)
{
    // Set before playback starts, because onPlayerStateChanged reads it to choose the tool to
    // check.
    playVrankedMode = true;
    if (toolbar->GetToolToggled(ID_PLAY_ORIGINAL))
        checkTool(toolbar, ID_PLAY_ORIGINAL, false);
    // The tool's own click toggled it; it shows what plays, nothing else.
    checkTool(toolbar, ID_PLAY_VRANKED, DoPlayVranked());
}

void vrankerFrame::OnPlayOriginal(wxCommandEvent&)
{
    playVrankedMode = false;
    if (toolbar->GetToolToggled(ID_PLAY_VRANKED))
        checkTool(toolbar, ID_PLAY_VRANKED, false);
    // Plays the input file, not a render, so neither the worker nor the cache is involved.
    checkTool(toolbar, ID_PLAY_ORIGINAL, play(playablePath(inputFile)));
}

// Stops when something is playing; otherwise it repeats the kind of playback chosen last.
void vrankerFrame::OnTogglePlay(wxCommandEvent& event)
{
    if (looper->activeState() == PLAYER_PLAYING) {
        DoStop();
        return;
    }
    if (playVrankedMode)
        OnPlayVranked(event);
    else
        OnPlayOriginal(event);
}

void vrankerFrame::OnPause(wxCommandEvent&)
{
    DoPause();
}

void vrankerFrame::OnStop(wxCommandEvent&)
{
    DoStop();
}

void vrankerFrame::OnToggleLoop(wxCommandEvent&)
{
    DoToggleLoop();
}

void vrankerFrame::OnVolumeChanged(wxSpinEvent&)
{
    DoVolumeChanged();
}

void vrankerFrame::OnGridLabelClick(wxGridEvent& event)
{
    // Consumed: passed on, the grid would select the column.
    if (!waitForThread())
        return;
    ScopedLock lock(&criticalSection, &lockDepth);
    // A column label has row -1 and a valid column. Row labels and the corner, where both are -1,
    // are ignored.
    if (event.GetRow() != -1 || event.GetCol() == -1)
        return;
    const int col = event.GetCol();
    LoopSlicer& loop = render->loop();
    const TempWav wav = TempWav::reserve(tempFiles);
    if (wav.empty())
        return;
    // The volume goes into the samples themselves when the preview is made, so a later change of
    // the control does not alter this file.
    loop.writeSamples(wav.narrow, SlicePreview::samples(loop, col, volumeCtrl->GetValue()));
    progressGrid->showPosition(col);
    // Set only when the preview really started: the flag holds back the position display until a
    // stop clears it.
    if (play(wav.wide))
        previewPlaying = true;
}
