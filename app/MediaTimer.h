#pragma once
// A repeating timer for the play-position update, running whether or not
// anything plays.
#include <wx/timer.h>

#include <functional>

class MediaTimer : public wxTimer {
public:
    static constexpr int interval = 150;

    explicit MediaTimer(std::function<void()> onTick);
    // Starts repeating every interval; on failure says "can't start timer".
    bool start();
    void Notify() override;

private:
    std::function<void()> onTick;
};
