/*
 * Drives two players and one timer through callbacks. play() gives both players the file and sets
 * a flag; mediaLoaded() then starts the active player and arms the timer. The expiry reaches
 * loopExpired(), which swaps the roles and arms the timer again, so each pass schedules the next.
 * pause() and stop() also halt the countdown, which would otherwise swap the players at the wrong
 * moment.
 */
#include "GaplessLooper.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <exception>

namespace {

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

GaplessLooper::GaplessLooper(Player& a, Player& b, OneShotTimer& loopTimer) : a(a), b(b), loopTimer(loopTimer)
{
    loopTimer.setExpiry([this] { loopExpired(); });
}

GaplessLooper::~GaplessLooper()
{
    // The timer outlives the looper and its callback captures this, so the countdown and the
    // callback must both go here.
    loopTimer.stop();
    loopTimer.setExpiry(nullptr);
}

bool GaplessLooper::play(const wxString& path)
{
    try {
        if (paused) {
            a.stop();
            b.stop();
            pause();
        }
        if (!getActive().load(path)) {
            say("play: media ctrl can't load wave");
            return false;
        }
        // The active player starts on its own loaded event even if the
        // standby one refuses the file.
        loaded = path;
        startWanted = true;
        if (!getStandby().load(path)) {
            say("play: alternative media ctrl can't load wave");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        std::printf("play: %s\n", e.what());
        std::fflush(stdout);
        return false;
    }
}

void GaplessLooper::mediaLoaded()
{
    if (!startWanted)
        return;
    Player& active = getActive();
    if (active.play()) {
        startLoopTimer();
    } else {
        std::printf("DoMediaLoaded: !mediaCtrl->Play() - ID = %i\n", active.getId());
        std::fflush(stdout);
    }
}

void GaplessLooper::armFor(int64_t milliseconds)
{
    // An old countdown must not swap the players in the middle of a new file.
    if (milliseconds <= 0) {
        loopTimer.stop();
        return;
    }
    loopTimer.startOnce(static_cast<int>(std::min<int64_t>(milliseconds, INT_MAX)));
}

void GaplessLooper::startLoopTimer()
{
    armFor(getActive().length() - compensation);
}

void GaplessLooper::loopExpired()
{
    // With looping off nothing is re-armed, so the active player runs on to its own end.
    if (!loopIsToggled)
        return;
    toggleMediaCtrl();
    // The new player starts before the old one is paused, so they overlap instead of leaving
    // silence. After the swap getStandby() is the player that was sounding.
    getActive().play();
    Player& previous = getStandby();
    previous.pause();
    previous.seekToStart();
    startLoopTimer();
}

void GaplessLooper::pause()
{
    paused = !paused;
    Player& active = getActive();
    if (paused) {
        if (active.getState() == PLAYER_PLAYING) {
            active.pause();
            loopTimer.stop();
        }
    } else if (active.getState() == PLAYER_PAUSED) {
        // Counts just the unplayed part: 4000 ms long, paused at 1500, compensation 50, arms 2450
        // ms.
        const int64_t rest = active.length() - active.tell();
        active.play();
        armFor(rest - compensation);
    }
}

void GaplessLooper::stop()
{
    startWanted = false;
    Player& active = getActive();
    active.pause();
    active.stop();
    Player& standby = getStandby();
    standby.pause();
    standby.stop();
    loopTimer.stop();
    // Cleared here, not through pause(): that would resume a control whose
    // stop has not reached its state yet.
    paused = false;
}

void GaplessLooper::setVolume(int value)
{
    // 7 becomes 0.7; values outside 0 to 10 are held at the ends.
    const double level = std::clamp(value * 0.1, 0.0, 1.0);
    getActive().setVolume(level);
    getStandby().setVolume(level);
}

const char* GaplessLooper::transportText(int state)
{
    switch (state) {
    case PLAYER_PLAYING:
        return "playing";
    case PLAYER_PAUSED:
        return "paused";
    default:
        return "stopped";
    }
}
