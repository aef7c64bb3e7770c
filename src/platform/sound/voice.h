#pragma once

#include <string>

namespace plat {

// The text-to-speech voice the game speaks through.
class Voice {
public:
    virtual ~Voice() = default;

    static constexpr int Done = 1;      // nothing left to say, also before anything was said
    static constexpr int Speaking = 2;  // still saying something

    // Queues the text behind whatever is being said (never cutting it). With
    // `wait` the call returns only when the text has been said; the game is
    // held meanwhile (no tick, key or click is handled).
    virtual void Speak(const std::string& text, bool wait) = 0;
    // Ends what is being said now and drops what waits behind it: the player
    // has answered what it asked.
    virtual void Purge() {}
    // -10 (a third of the normal speed) to 10 (three times as fast).
    virtual void setRate(int rate) = 0;
    virtual void setVolume(int volume) = 0;
    // The installed voices, in the same order on every call.
    virtual int Count() const = 0;
    virtual std::string GetDescription(int index) const = 0;
    virtual void selectVoice(int index) = 0;
    virtual int RunningState() const = 0;
};

}  // namespace plat
