#pragma once

#include <functional>
#include <vector>

class QEventLoop;

namespace plat {

// The one gate every hold of the game goes through: a pause, synchronous
// speech or sound, a modal box, and any key, click or tick being handled.
// While it is shut the window's timer skips its tick, so nothing of the game
// runs inside a held event; keys and clicks wait in the window system's queue
// and are delivered once the hold ends.
class HoldGate {
public:
    HoldGate() = default;
    HoldGate(const HoldGate&) = delete;
    HoldGate& operator=(const HoldGate&) = delete;

    // True while an event is being handled or a hold is under way.
    bool held() const { return depth_ > 0; }

    // Marks an event or a hold for as long as it lives.
    class Scope {
    public:
        explicit Scope(HoldGate& gate) : gate_(gate) { ++gate_.depth_; }
        ~Scope() { --gate_.depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        HoldGate& gate_;
    };

    // Runs the event loop without user input until `done` returns true or
    // `timeoutMs` have passed. `done` is checked at the start, whenever wake()
    // is called, and every `pollMs` when that is above 0. True when `done`
    // came true.
    bool holdUntil(const std::function<bool()>& done, int timeoutMs, int pollMs = 0);
    // A pause of `ms` milliseconds that holds the game.
    void sleep(int ms);
    // A pause that holds the game and drops the keys, clicks and closes that
    // come meanwhile, where any other hold keeps them back until it ends.
    void sleepDroppingInput(int ms);
    // Something a hold may wait for has happened: every hold whose condition
    // is now true ends.
    void wake();
    // Ends every hold at once (the program is closing).
    void releaseAll();

    // Run as a hold begins (a modal box calls it itself), so that the window
    // can show what is being said or asked before the game stops to say it.
    std::function<void()> beforeHold;
    void aboutToHold() {
        if (beforeHold) beforeHold();
    }

private:
    struct Hold {
        const std::function<bool()>* done;
        QEventLoop* loop;
    };

    bool hold(const std::function<bool()>& done, int timeoutMs, int pollMs, bool dropInput);

    int depth_ = 0;
    std::vector<Hold*> holds_;
};

}  // namespace plat
