#pragma once

#include <string>

namespace plat {

// The one copy of the game a player runs at a time: a lock on a file in the
// player's folder, held for the life of the program. The system lets the lock
// go however the program ends, so a killed copy never leaves it behind.
class SingleInstance {
public:
    enum class State {
        Held,           // this copy is the one
        HeldByAnother,  // another copy is running
        Failed,         // the folder takes no lock file: full, read-only, or worse
    };

    explicit SingleInstance(const std::string& folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    State state() const { return state_; }
    bool PrevInstance() const { return state_ == State::HeldByAnother; }
    // Why the lock could not be had, when it Failed.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    State state_ = State::Failed;
    std::string error_;
};

}  // namespace plat
