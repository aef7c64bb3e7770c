#pragma once

#include <functional>

#include "platform/host.h"

namespace plat {

// The host of the real program: pauses that hold the game in a nested event
// loop which keeps user input back, the wall clock, the screen's size and
// the end of the program.
class QtHost : public Host {
public:
    void Sleep(int milliseconds) override;
    double Timer() override;
    int screenWidth() const override;
    int screenHeight() const override;
    void End() override;
    bool ended() const { return ended_; }

private:
    bool ended_ = false;
};

// Runs the event loop without user input until `done` returns true or the
// time-out passes; keys and clicks made meanwhile are delivered afterwards.
void holdUntil(const std::function<bool()>& done, int timeoutMilliseconds);

}  // namespace plat
