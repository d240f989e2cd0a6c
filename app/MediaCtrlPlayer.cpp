/*
 * Plays audio through one hidden wxMediaCtrl and turns its events into calls to the player's
 * listener. load() arms the watchdog; then either the loaded event stops it and the listener is
 * told, or the timeout stops the control and reports a state change. The control belongs to its
 * parent window, which may destroy it first, so it is held by a weak reference, and the commands
 * return false once that is null.
 */
#include "MediaCtrlPlayer.h"

#include "AudioFileInfo.h"

#include <cstdio>

MediaCtrlPlayer::MediaCtrlPlayer(wxWindow* parent, wxWindowID id, const wxString& name, const wxString& backend)
    : id(id)
{
    // Creating in two steps gives a result to test, which a constructor call would not.
    wxMediaCtrl* control = new wxMediaCtrl();
    if (!control->Create(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, backend,
                         wxDefaultValidator, name)) {
        // A control whose creation failed has no window and no parent yet.
        delete control;
        std::printf("MediaCtrlPlayer: can't create media control %i\n", id);
        std::fflush(stdout);
    } else {
        // Audio only: the control has nothing to show, and the second one is
        // no pane of the layout, so neither covers the window.
        control->Hide();
        // Set only after success, so a failed control leaves the reference null.
        ctrl = control;
        control->Bind(wxEVT_MEDIA_LOADED, &MediaCtrlPlayer::onLoaded, this);
        control->Bind(wxEVT_MEDIA_STATECHANGED, &MediaCtrlPlayer::onStateChanged, this);
        control->Bind(wxEVT_MEDIA_FINISHED, &MediaCtrlPlayer::onFinished, this);
    }
    watchdog.Bind(wxEVT_TIMER, &MediaCtrlPlayer::onLoadTimeout, this);
}

MediaCtrlPlayer::~MediaCtrlPlayer()
{
    watchdog.Stop();
    if (wxMediaCtrl* control = ctrl.get()) {
        // The handlers go first, so no event raised by Stop() reaches a player that is being
        // destroyed.
        unbind();
        control->Stop();
        // Destroying the control takes its backend down, which ends the
        // pipeline's threads and drops the events they queued for it.
        control->Destroy();
    }
}

// Needs a living control: the pointer is used unchecked.
void MediaCtrlPlayer::unbind()
{
    wxMediaCtrl* control = ctrl.get();
    control->Unbind(wxEVT_MEDIA_LOADED, &MediaCtrlPlayer::onLoaded, this);
    control->Unbind(wxEVT_MEDIA_STATECHANGED, &MediaCtrlPlayer::onStateChanged, this);
    control->Unbind(wxEVT_MEDIA_FINISHED, &MediaCtrlPlayer::onFinished, this);
}

bool MediaCtrlPlayer::load(const wxString& path)
{
    wxMediaCtrl* control = ctrl.get();
    if (!control)
        return false;
    const AudioFileInfo info = AudioFileInfo::of(path);
    if (!info.readable)
        return false;
    if (!control->Load(path))
        return false;
    // Recorded only now, so a refused file leaves the path and length of the one before it.
    loading = path;
    fileLengthMs = info.lengthMs;
    // Starting a running timer restarts it, so each load gets the full 5000 ms.
    watchdog.StartOnce(loadTimeoutMs);
    return true;
}

bool MediaCtrlPlayer::play()
{
    wxMediaCtrl* control = ctrl.get();
    return control && control->Play();
}

bool MediaCtrlPlayer::pause()
{
    wxMediaCtrl* control = ctrl.get();
    return control && control->Pause();
}

bool MediaCtrlPlayer::stop()
{
    wxMediaCtrl* control = ctrl.get();
    return control && control->Stop();
}

bool MediaCtrlPlayer::seekToStart()
{
    wxMediaCtrl* control = ctrl.get();
    // Seek() returns the new position, so 0 is success.
    return control && control->Seek(0, wxFromStart) != wxInvalidOffset;
}

int64_t MediaCtrlPlayer::tell()
{
    wxMediaCtrl* control = ctrl.get();
    const wxFileOffset pos = control ? control->Tell() : 0;
    return pos > 0 ? pos : 0;
}

int64_t MediaCtrlPlayer::length()
{
    wxMediaCtrl* control = ctrl.get();
    const wxFileOffset len = control ? control->Length() : 0;
    // A positive length from the control wins; with 0 or an error the file's own length answers.
    return len > 0 ? len : fileLengthMs;
}

int MediaCtrlPlayer::getState()
{
    wxMediaCtrl* control = ctrl.get();
    if (!control)
        return PLAYER_STOPPED;
    switch (control->GetState()) {
    case wxMEDIASTATE_PLAYING:
        return PLAYER_PLAYING;
    case wxMEDIASTATE_PAUSED:
        return PLAYER_PAUSED;
    default:
        return PLAYER_STOPPED;
    }
}

bool MediaCtrlPlayer::setVolume(double level)
{
    wxMediaCtrl* control = ctrl.get();
    return control && control->SetVolume(level);
}

void MediaCtrlPlayer::onLoaded(wxMediaEvent&)
{
    watchdog.Stop();
    notifyLoaded();
}

void MediaCtrlPlayer::onStateChanged(wxMediaEvent&)
{
    notifyStateChanged();
}

void MediaCtrlPlayer::onFinished(wxMediaEvent&)
{
    notifyFinished();
}

void MediaCtrlPlayer::onLoadTimeout(wxTimerEvent&)
{
    std::printf("MediaCtrlPlayer: no loaded event for %s\n", static_cast<const char*>(loading.utf8_str()));
    std::fflush(stdout);
    // Otherwise length() could still answer for a file that never loaded.
    fileLengthMs = 0;
    if (wxMediaCtrl* control = ctrl.get())
        control->Stop();
    // The owner's transport display goes back to stopped.
    notifyStateChanged();
}
