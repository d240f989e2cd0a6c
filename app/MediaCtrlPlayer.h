#pragma once
// A Player over wxMediaCtrl with the GStreamer backend. The control accepts
// any file and reports a length of 0 until it plays, so the file is checked
// before it is loaded, its length taken from the file while the control has
// none, and a watchdog gives up on a load whose loaded event never comes.
// The media events go to the player's listener, not up to the parent.
#include "Player.h"

#include <wx/mediactrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

class MediaCtrlPlayer : public Player {
public:
    // Milliseconds a load may take before the player gives up on it.
    static constexpr int loadTimeoutMs = 5000;
    static constexpr const char* unavailableMessage = "can't start audio playback";

    // Creates the control, hidden, as a child of parent; check isCreated().
    MediaCtrlPlayer(wxWindow* parent, wxWindowID id, const wxString& name = "mediaCtrl",
                    const wxString& backend = wxMEDIABACKEND_GSTREAMER);
    // Stops and destroys the control (when its parent has not already).
    ~MediaCtrlPlayer() override;
    MediaCtrlPlayer(const MediaCtrlPlayer&) = delete;
    MediaCtrlPlayer& operator=(const MediaCtrlPlayer&) = delete;

    // False when the backend could not be created: every load then fails.
    bool isCreated() const { return ctrl.get() != nullptr; }
    // The control's window, for the layout; null when not created.
    wxMediaCtrl* getControl() const { return ctrl.get(); }

    bool load(const wxString& path) override;
    bool play() override;
    bool pause() override;
    bool stop() override;
    bool seekToStart() override;
    int64_t tell() override;
    int64_t length() override;
    int getState() override;
    bool setVolume(double level) override;
    int getId() const override { return id; }

private:
    void onLoaded(wxMediaEvent& event);
    void onStateChanged(wxMediaEvent& event);
    void onFinished(wxMediaEvent& event);
    void onLoadTimeout(wxTimerEvent& event);
    void unbind();

    wxWeakRef<wxMediaCtrl> ctrl;
    wxTimer watchdog;
    wxString loading;
    int64_t fileLengthMs = 0;
    const int id;
};
