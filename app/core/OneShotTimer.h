#pragma once
// A countdown that calls its expiry once: the loop timer of the transport.
// The window's timer runs on the event loop; tests fire a fake by hand.
#include <functional>
#include <utility>

class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    // Starting a running countdown replaces it.
    virtual bool startOnce(int milliseconds) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    void setExpiry(std::function<void()> onExpiry) { expiry = std::move(onExpiry); }

protected:
    void expired()
    {
        if (expiry)
            expiry();
    }

private:
    std::function<void()> expiry;
};
