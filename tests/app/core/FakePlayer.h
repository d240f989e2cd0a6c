/*
 * Stands in for a real player and a real countdown, so that a test decides when each event
 * happens. A transport call is logged first and then changes plain state fields, which the test
 * reads or overwrites directly. Loading raises no event by itself: the test calls fireLoaded()
 * afterwards, and fire() when the countdown should end.
 */
#pragma once
// A player and a loop timer for the transport tests: calls are logged in one
// shared list ("A.play", "B.seek", ...), events and expiries fired by hand.
#include "OneShotTimer.h"
#include "Player.h"

#include <stdexcept>
#include <string>
#include <vector>

class FakePlayer : public Player {
public:
    FakePlayer(const std::string& name, int id, std::vector<std::string>& log) : name(name), id(id), log(log) {}

    bool load(const wxString& path) override
    {
        // Logged before the throw and the refusal, so a failed attempt still shows in the list;
        // path, state and position then keep their old values.
        record("load");
        if (throwOnLoad)
            throw std::runtime_error("boom");
        if (!acceptLoad)
            return false;
        loadedPath = path;
        state = PLAYER_STOPPED;
        pos = 0;
        return true;
    }
    bool play() override
    {
        record("play");
        if (!acceptPlay)
            return false;
        state = PLAYER_PLAYING;
        return true;
    }
    bool pause() override
    {
        record("pause");
        if (state == PLAYER_PLAYING)
            state = PLAYER_PAUSED;
        return true;
    }
    bool stop() override
    {
        record("stop");
        // A real control may report the stop only later, from its pipeline.
        if (!stopReportedLater)
            state = PLAYER_STOPPED;
        pos = 0;
        return true;
    }
    bool seekToStart() override
    {
        record("seek");
        pos = 0;
        return true;
    }
    // Reads and volume changes leave no log entry, so the expected lists hold transport calls
    // alone.
    int64_t tell() override { return pos; }
    int64_t length() override { return len; }
    int getState() override { return state; }
    bool setVolume(double level) override
    {
        volume = level;
        return true;
    }
    int getId() const override { return id; }

    void fireLoaded() { notifyLoaded(); }

    std::string name;
    int id;
    // A reference, so the list must outlive the player.
    std::vector<std::string>& log;
    bool acceptLoad = true;
    bool acceptPlay = true;
    bool throwOnLoad = false;
    wxString loadedPath;
    int state = PLAYER_STOPPED;
    bool stopReportedLater = false;
    int64_t pos = 0;
    int64_t len = 2000;
    double volume = -1.0;

private:
    void record(const char* what) { log.push_back(name + "." + what); }
};

class FakeTimer : public OneShotTimer {
public:
    bool startOnce(int milliseconds) override
    {
        running = true;
        interval = milliseconds;
        ++starts;
        return true;
    }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }

    // The countdown ran out.
    void fire()
    {
        // Cleared before expired(), so that a restart made inside it leaves running true.
        running = false;
        expired();
    }

    bool running = false;
    int interval = -1;
    int starts = 0;
};
