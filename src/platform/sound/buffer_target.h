#pragma once

#include <pulse/def.h>

#include <chrono>

namespace plat {

// How much the sound server is asked to hold ahead of the speaker. Any delay
// of the output's thread longer than what the server holds is heard as a
// hole, and so is one of the voice while it makes a phrase's start. Holding
// more costs a sound that starts after a rest nothing (it goes straight into
// an empty stream), but one that starts beside others is written behind what
// the server holds: so the target starts low.
//
// So the target is steady: raised when the server really ran dry inside a
// sound, and never lowered again. A target that comes down after a calm
// spell meets the next busy moment with too little, and a machine that was
// busy once in an evening is busy again.
class BufferTarget {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int kStartMs = 40;
    static constexpr int kMostMs = 320;
    // A server that ran dry plays again only once it holds a whole target, so
    // underruns soon after a raise are the same hold-up's, before the server
    // had the new amount: they raise it no further.
    static constexpr std::chrono::milliseconds kSettle{1000};

    int ms() const { return ms_; }
    // The server ran dry while a sound played. True when that raised the target.
    bool ranDry(Clock::time_point now);

private:
    int ms_ = kStartMs;
    Clock::time_point settlesAt_{};
};

// The stream's buffer as the server is asked for it, in bytes of `frameBytes`
// frames at `rate`, for a target of `ms`: the server asks for more in small
// pieces, and what it gathers before it plays again, once the stream has run
// dry or rested, is left to it. PulseAudio then waits until it holds its
// queue less one request (about half the target), so that one late wake-up
// is one hole and not a burst of them; PipeWire's pulse server plays as soon
// as it holds one step of its graph, whatever is asked.
pa_buffer_attr playbackBuffer(int ms, int rate, int frameBytes);

}  // namespace plat
