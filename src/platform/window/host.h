#pragma once

#include <string>

namespace plat {

// What the game needs of the program around it: pauses that hold the game,
// the clock, and the end of the program.
class Host {
public:
    virtual ~Host() = default;
    // Waits, holding the game: no tick runs and no key or click is handled;
    // keys pressed meanwhile are delivered afterwards.
    virtual void Sleep(int milliseconds) = 0;
    // Waits as Sleep does, but the keys, clicks and closes that come
    // meanwhile are taken and dropped: what the player asked while the game
    // could not listen is no answer to what it says after.
    virtual void SleepDroppingInput(int milliseconds) = 0;
    // Seconds since midnight, local time.
    virtual double Timer() = 0;
    // Seconds on a clock that only runs forward, from a moment of its own:
    // what a wait measures, however the time of day is set meanwhile.
    virtual double Elapsed() = 0;
    // Screen size in twips.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // Ends the program once the current event has returned.
    virtual void End() = 0;
    // The program is to end (a request to end, the window destroyed): a wait
    // that holds the game gives way at once, and the end keeps what the
    // player chose.
    virtual void requestEnd() {}
    virtual bool endRequested() const { return false; }
};

}  // namespace plat
