#pragma once

#include <functional>

class Blackjack;

// Runs one event of the game: a key, a click or a tick. A fault inside it
// must not unwind through the event loop and end the program under a player
// who cannot see what happened: it is logged, and the game is left where its
// next event can carry on. The key that led into the fault is dropped (it is
// not handled again), and a phase the game does not know is put back to the
// one the event began in. The tick takes care of its own guard.
class EventGuard {
public:
    explicit EventGuard(Blackjack& form) : form_(form) {}

    // True when the event ran to its end.
    bool run(const char* what, const std::function<void()>& event);

private:
    void recover(int modeBefore);

    Blackjack& form_;
};
