#pragma once
// The transport's one-shot loop timer on the window's event loop.
#include "OneShotTimer.h"

#include <wx/timer.h>

class LoopTimer : public wxTimer, public OneShotTimer {
public:
    bool startOnce(int milliseconds) override { return StartOnce(milliseconds); }
    void stop() override { Stop(); }
    bool isRunning() const override { return IsRunning(); }
    void Notify() override { expired(); }
};
