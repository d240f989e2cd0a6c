#pragma once
// Loops a file without a gap on two players used alternately: the active one
// plays, the standby one holds the same file paused at its start. A one-shot
// loop timer fires the gap compensation before the active player's end; with
// looping on, the standby player starts then and the two swap roles.
// GUI thread only. The owner mirrors isPaused() and isLoopToggled() on its
// tools and menu items after each call, since several calls change them.
#include "OneShotTimer.h"
#include "Player.h"

#include <wx/string.h>

class GaplessLooper {
public:
    // Both players and the timer must outlive the looper; it takes the
    // timer's expiry for itself.
    GaplessLooper(Player& a, Player& b, OneShotTimer& loopTimer);
    ~GaplessLooper();
    GaplessLooper(const GaplessLooper&) = delete;
    GaplessLooper& operator=(const GaplessLooper&) = delete;

    // False: A is active. Only a loop expiry flips it.
    bool getMediaToggle() const { return mediaToggle; }
    void toggleMediaCtrl() { mediaToggle = !mediaToggle; }
    Player& getActive() { return mediaToggle ? b : a; }
    Player& getStandby() { return mediaToggle ? a : b; }

    // Milliseconds the next pass starts before the end of the current one.
    void setPlaybackCompensation(int milliseconds) { compensation = milliseconds; }
    int getPlaybackCompensation() const { return compensation; }
    bool isPaused() const { return paused; }
    bool isLoopToggled() const { return loopIsToggled; }
    // The last path the active player accepted; empty before the first.
    const wxString& loadedFile() const { return loaded; }

    // Loads path into both players (clearing a pause first); playback starts
    // on their loaded events. False, with the reason on standard output, when
    // either refuses it.
    bool play(const wxString& path);
    // A player's loaded event: starts the active player and re-arms the timer,
    // unless playback was stopped since the file was given to the players.
    void mediaLoaded();
    // Arms the loop timer for the active player's length less the compensation;
    // an interval of zero or less leaves it stopped.
    void startLoopTimer();
    // The loop timer's expiry: with looping on, swaps the players.
    void loopExpired();
    // Flips the pause: pauses a playing active player, resumes a paused one.
    void pause();
    void stop();
    void toggleLoop() { loopIsToggled = !loopIsToggled; }
    // The volume control's value, 0 to 10, as a level on both players.
    void setVolume(int value);

    // The active player's state and its text for the transport field:
    // "playing", "paused" or "stopped".
    int activeState() { return getActive().getState(); }
    const char* transportText() { return transportText(activeState()); }
    static const char* transportText(int state);

private:
    void armFor(int64_t milliseconds);

    Player& a;
    Player& b;
    OneShotTimer& loopTimer;
    bool mediaToggle = false;
    bool paused = false;
    bool loopIsToggled = false;
    int compensation = 0;
    // Set by play, cleared by stop: a loaded event that arrives after a stop
    // must not start the loop again.
    bool startWanted = false;
    wxString loaded;
};
