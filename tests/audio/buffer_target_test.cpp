#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/sound/buffer_target.h"

namespace {

using Clock = plat::BufferTarget::Clock;
constexpr int kRate = 44100;
constexpr int kFrameBytes = 4;

// A sound server as the output meets it, a millisecond at a time: once it
// plays, it plays a millisecond of what it holds each millisecond; holding
// nothing while the sound goes on, it has run dry (a hole), and it plays
// again only once it holds what the stream's buffer tells it to gather (as
// PulseAudio does: left to it, all its queue holds less one request). It
// holds at most the target.
struct FakeServer {
    plat::BufferTarget target;
    int heldMs = 0;
    bool playing = false;
    int underruns = 0;

    int gatherMs() const {
        const pa_buffer_attr attr = plat::playbackBuffer(target.ms(), kRate, kFrameBytes);
        const uint32_t bytes =
            attr.prebuf == static_cast<uint32_t>(-1) ? attr.tlength - attr.minreq : attr.prebuf;
        return static_cast<int>(bytes / kFrameBytes * 1000 / kRate);
    }
    int roomMs() const { return target.ms() - heldMs; }
    void write(int ms) { heldMs += ms; }
    void millisecond(Clock::time_point now) {
        if (!playing && heldMs > 0 && heldMs >= gatherMs()) playing = true;
        if (!playing) return;
        if (heldMs > 0) {
            --heldMs;
            return;
        }
        playing = false;
        ++underruns;
        target.ranDry(now);
    }
};

// Runs `ms` milliseconds of one long sound: `made(t)` is how much of it
// exists at millisecond t, `awake(t)` whether the output's thread runs then
// (it writes all it may each time it does).
int underrunsOver(FakeServer& server, int ms, const std::function<int(int)>& made,
                  const std::function<bool(int)>& awake) {
    const Clock::time_point start{};
    int written = 0;
    for (int t = 0; t < ms; ++t) {
        if (awake(t)) {
            const int more = std::min(server.roomMs(), made(t) - written);
            if (more > 0) {
                server.write(more);
                written += more;
            }
        }
        server.millisecond(start + std::chrono::milliseconds(t));
    }
    return server.underruns;
}

// An evening's busy spells: the output's thread held for 60 ms every 12 s
// while a long phrase plays. The first runs the server dry; a target that
// came down again after a calm spell would meet every later one with too
// little.
TEST(BufferTarget, OneHoldUpRaisesItForGoodAndTheNextIsNoHole) {
    FakeServer server;
    constexpr int kMinutes = 10;
    const int underruns = underrunsOver(
        server, kMinutes * 60000, [](int) { return kMinutes * 60000; },
        [](int t) { return t % 3 == 0 && t % 12000 >= 60; });
    EXPECT_EQ(underruns, 1);
    EXPECT_EQ(server.target.ms(), 2 * plat::BufferTarget::kStartMs);
}

// A phrase's start on a busy machine: the voice makes its first 20 ms piece,
// then is held for 30 ms before it makes the rest. A server that played as
// soon as anything came would run dry 20 ms in and play a hole; one that
// gathers what it is asked to first starts a little later, and whole. The
// same holds for a stream that ran dry inside a sound and starts again.
TEST(BufferTarget, AServerGathersTheTargetBeforeItPlays) {
    FakeServer server;
    const int underruns = underrunsOver(
        server, 1500, [](int t) { return t < 30 ? 20 : std::min(2000, 20 + (t - 30) * 10); },
        [](int) { return true; });
    EXPECT_EQ(underruns, 0);
}

// Underruns that follow a raise before the server could hold the new amount
// are the same hold-up's: one raise for them, and never past the most.
TEST(BufferTarget, RaisesOncePerHoldUpUpToTheMost) {
    plat::BufferTarget target;
    const Clock::time_point t0{};
    EXPECT_TRUE(target.ranDry(t0));
    EXPECT_FALSE(target.ranDry(t0 + plat::BufferTarget::kSettle / 2));
    EXPECT_EQ(target.ms(), 2 * plat::BufferTarget::kStartMs);
    Clock::time_point t = t0;
    for (int i = 0; i < 10; ++i) {
        t += plat::BufferTarget::kSettle;
        target.ranDry(t);
    }
    EXPECT_EQ(target.ms(), plat::BufferTarget::kMostMs);
}

}  // namespace
