#pragma once

#include <string>

namespace plat {

// Plays WAV files. A file that is missing or unreadable plays nothing.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // With `wait` the call returns when the sound has ended, holding the game.
    virtual void play(const std::string& path, bool wait) = 0;
};

}  // namespace plat
