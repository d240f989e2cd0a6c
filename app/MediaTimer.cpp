/*
 * Repeats a callback every 150 ms through wxTimer's virtual Notify(); with an empty callback a
 * tick does nothing.
 */
#include "MediaTimer.h"

#include <cstdio>
#include <utility>

MediaTimer::MediaTimer(std::function<void()> onTick) : onTick(std::move(onTick)) {}

bool MediaTimer::start()
{
    if (Start(interval, wxTIMER_CONTINUOUS))
        return true;
    std::printf("can't start timer\n");
    std::fflush(stdout);
    return false;
}

void MediaTimer::Notify()
{
    if (onTick)
        onTick();
}
