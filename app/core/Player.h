#pragma once
// The player the transport drives: one media control reduced to what gapless
// looping needs. Positions and lengths are in milliseconds; events arrive on
// the GUI thread through the listener the owner sets.
#include <wx/string.h>

#include <cstdint>

// Play states as media controls report them.
enum {
    PLAYER_STOPPED = 0,
    PLAYER_PAUSED = 1,
    PLAYER_PLAYING = 2,
};

class Player;

class PlayerListener {
public:
    virtual ~PlayerListener() = default;
    // The file given to load is ready: its length is known, it waits at 0.
    virtual void onPlayerLoaded(Player& player) = 0;
    virtual void onPlayerStateChanged(Player& player) = 0;
    // Playback reached the end of the file (a state change follows or precedes).
    virtual void onPlayerFinished(Player& player) = 0;
};

class Player {
public:
    virtual ~Player() = default;

    // True when the file was accepted; it is ready once the loaded event comes.
    virtual bool load(const wxString& path) = 0;
    // Starts a stopped or loaded player, resumes a paused one.
    virtual bool play() = 0;
    virtual bool pause() = 0;
    virtual bool stop() = 0;
    virtual bool seekToStart() = 0;
    virtual int64_t tell() = 0;
    virtual int64_t length() = 0;
    virtual int getState() = 0;
    // 0.0 (silent) to 1.0 (full level).
    virtual bool setVolume(double level) = 0;
    // The window id, named in diagnostics.
    virtual int getId() const = 0;

    // Null stops the events; the listener must outlive the player or be unset.
    void setListener(PlayerListener* l) { listener = l; }

protected:
    void notifyLoaded()
    {
        if (listener)
            listener->onPlayerLoaded(*this);
    }
    void notifyStateChanged()
    {
        if (listener)
            listener->onPlayerStateChanged(*this);
    }
    void notifyFinished()
    {
        if (listener)
            listener->onPlayerFinished(*this);
    }

private:
    PlayerListener* listener = nullptr;
};
