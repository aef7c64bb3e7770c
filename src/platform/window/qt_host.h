#pragma once

#include "platform/window/hold_gate.h"
#include "platform/window/host.h"

namespace plat {

// The host of the real program: pauses that hold the game in a nested event
// loop which keeps user input back, the wall clock, the screen's size and
// the end of the program.
class QtHost : public Host {
public:
    explicit QtHost(HoldGate& gate) : gate_(gate) {}
    void Sleep(int milliseconds) override;
    void SleepDroppingInput(int milliseconds) override;
    double Timer() override;
    double Elapsed() override;
    int screenWidth() const override;
    int screenHeight() const override;
    void End() override;
    bool ended() const { return ended_; }
    void requestEnd() override { endRequested_ = true; }
    bool endRequested() const override { return endRequested_; }

private:
    HoldGate& gate_;
    bool ended_ = false;
    bool endRequested_ = false;
};

}  // namespace plat
