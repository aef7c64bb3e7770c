#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/sound/buffer_target.h"
#include "platform/sound/mixer.h"

struct pa_mainloop;
struct pa_stream;

namespace plat {

// The game's one playback stream: a thread that writes the mixer's frames to
// the PulseAudio server (or PipeWire's stand-in for it) through one stream
// with a small buffer, kept open for as long as the server is there. Frames
// are mixed only when the server has room for them. Without a server the
// same thread takes the frames at the pace of a clock, so sounds last their
// length in silence; it looks for the server again every half second while
// sounds play, every second while none does, and at once when one comes
// after a rest, and carries on from wherever the sounds are. The clock runs
// on while a server is tried, and a server that keeps the stream but plays
// nothing of it (its sink suspended, or itself hung) is left to the clock
// until it plays again, so no sound outlasts its length by much. A sink that
// is only slow to start (one just come up, or the one the stream was just
// moved to) is given longer before that, so that it hears a phrase's start.
//
// After each write it tells the mixer how far the stream has really been
// played (what was written less what the server still holds); `onFinished`
// runs on this thread when that ends a sound, and must only pass the news on.
//
// Nothing is written after the last frame of the last sound: the stream runs
// out with it, and the thread sleeps, without a timeout, until wake() brings
// a sound (the clock stops too). A sound after the rest goes straight into
// the empty stream, and the server plays it once it holds what it gathers
// before it plays, or is told to play what it has: the sounds are wholly
// written, or one of them is late. One that is still being fed is never
// rendered past what it has been given, and nothing is put in its place
// while it is awaited: the output does not overtake a phrase being made, and
// never plays silence into one that is only late.
class PulseOutput {
public:
    struct Stats {
        int connects = 0;  // streams opened
        int losses = 0;    // streams lost to a failing server
        int64_t framesWritten = 0;
        int underruns = 0;  // times the server ran dry and played a gap
        // Sound after silence handed to the server (or, with none, to the
        // clock): how many times, and when last.
        int onsets = 0;
        std::chrono::steady_clock::time_point lastOnset;
        // Times the thread woke up, for whatever reason.
        int64_t wakeups = 0;
        // Times the server kept the stream but stopped playing it (a sink
        // suspended, a server that hangs), and the sounds went on the clock.
        int stalls = 0;
        // What the server held after the last write, its sink's share too:
        // how long a sound that starts now waits behind the others.
        int heldMs = 0;
        // What the server is asked to hold now, and the most it was asked.
        int bufferMs = 0;
        int mostBufferMs = 0;
    };

    PulseOutput(Mixer& mixer, std::function<void()> onFinished);
    // Ends the thread and closes the stream at once; no `onFinished` runs after it.
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // The mixer has something new: frames, or a sound sealed or taken away.
    // Cheap when the thread is busy anyway; call it after changing the mixer.
    // True when the thread was asleep waiting for it.
    bool wake();

    // True while a stream to a server is open.
    bool connected() const { return connected_.load(); }
    Stats stats() const;

    static constexpr int kClockFrames = 220;  // 5 ms: the silent clock's step
    // The silence that leads a sound into a stream that ran out: more than
    // the server may take back of what it had mixed of the gap (7 ms seen).
    static constexpr int kLeadFrames = 441;  // 10 ms
    // How often a missing server is looked for: while sounds play, and while
    // nothing does (each look costs the thread most of a millisecond). A
    // sound that comes after a rest looks at once.
    static constexpr std::chrono::milliseconds kRetry{500};
    static constexpr std::chrono::milliseconds kIdleRetry{1000};
    // How long a sound that comes while the server is looked for waits for
    // the stream before it goes on the clock: a server that answers opens
    // one in a few milliseconds, even on a busy machine.
    static constexpr std::chrono::milliseconds kOpenGrace{100};
    // A server that holds frames and asks for none for this long, though it
    // keeps the stream, plays nothing: the sounds go on without it.
    // (A server that plays asks every few milliseconds; with what it holds,
    // a sound is kept at most about half a second from its pace.)
    static constexpr std::chrono::milliseconds kStallLimit{200};
    // The same for a sink that has not yet played from the stream since it
    // was asked to: one that has just come up, woken up or been moved to may
    // take a second or more to start (a null sink plays out its first two
    // seconds before it takes from anyone), and what it is given meanwhile
    // is heard once it does.
    static constexpr std::chrono::milliseconds kStartLimit{1500};

private:
    using Clock = std::chrono::steady_clock;
    struct Connection;
    // The server's loop, for wake() and the end to reach, while it lives.
    class Published {
    public:
        Published(PulseOutput& out, pa_mainloop* loop);
        ~Published();
        Published(const Published&) = delete;
        Published& operator=(const Published&) = delete;

    private:
        PulseOutput& out_;
    };

    // Connects to the server and opens the stream, within a time limit;
    // false when that fails.
    bool open(Connection& server);
    // Turns the server's loop until `state` says ready (above 0) or failed
    // (below 0), or the limit passes. True when ready. Sounds go on the
    // clock meanwhile, those that were not already on it from `clockFrom`.
    bool awaitOpen(pa_mainloop* loop, Clock::time_point clockFrom, Clock::time_point limit,
                   const std::function<int()>& state);
    // Writes to the open stream until the server fails or the thread is told
    // to end.
    void serve(Connection& server);
    // One step of that: a rest, a wait for the last frames, or a write.
    // False when the server failed.
    bool serveStep(Connection& server, size_t most);
    // The server has had no room for what waits to go out for the stall
    // limit, and still has none after all it said meanwhile has been heard.
    bool stalled(Connection& server);
    std::chrono::milliseconds stallLimit() const;
    // While the server keeps the stream but plays nothing: the sounds go on
    // at the clock's pace until it plays again (true) or fails (false).
    bool playBeside(Connection& server);
    // Takes frames at the clock's pace until it is time to look for the
    // server again (the last look ended at `looked`) or the end.
    void playSilently(Clock::time_point looked);
    // Renders the frames due on the clock and tells them played. The clock
    // runs on through a look for the server and stops while nothing plays.
    void keepClock();
    Clock::time_point nextClockStep() const;
    // Milliseconds to the next step of the clock while it runs, at most
    // `most` (no limit when negative); `most` when it is stopped.
    int clockWaitMs(int most) const;
    enum class Feed {
        Wrote,    // frames went to the server
        Full,     // the server has no room now
        Starved,  // a sound being fed has nothing more yet; wait for it
        Failed,
    };
    // Writes what the mixer has for the stream, at most `mostFrames` (what
    // the stream holds when full).
    Feed feedServer(pa_stream* stream, size_t mostFrames);
    // The stream is let run out once every sound is over.
    void rest();
    // Every sound is written: a server that waits to hold the whole target
    // before it plays is told to play what it has.
    void playWhatIsWritten(pa_stream* stream);
    // Asks the server to hold what the target says.
    void askBuffer(Connection& server);
    // What the server holds, in microseconds: in the stream's queue (when
    // that runs out, the stream has run dry) and in all, its sink's share
    // too (how long it will go on playing). None without timing from it yet.
    struct Held {
        uint64_t queueUs = 0;
        uint64_t totalUs = 0;
    };
    static std::optional<Held> heldBy(pa_stream* stream);
    // Tells the mixer how far the stream has been played: what was written
    // less what the server still holds. Returns how long, in milliseconds,
    // the server will play what it holds.
    int tellHeld(pa_stream* stream);
    // One turn of the server's loop: waits at most `timeoutMs` (forever when
    // negative) for the server or the end, and for wake() when `forSound`.
    bool turn(pa_mainloop* loop, int timeoutMs, bool forSound);
    // Waits as turn() does for wake(), unless `stillIdle` says, once the
    // thread has said it waits, that there is something to do after all.
    // False when the server failed.
    bool restFor(pa_mainloop* loop, int timeoutMs, const std::function<bool()>& stillIdle);
    void run();
    void tellPlayed(int64_t frame);
    // Counts an onset when `chunk`, just handed on, is the first sound after silence.
    void noteOnset(const int16_t* chunk, size_t samples);

    Mixer& mixer_;
    std::function<void()> onFinished_;
    std::atomic<bool> quit_{false};
    std::atomic<bool> connected_{false};
    // Set by the thread before it looks at the mixer and sleeps for want of
    // sound; wake() clears it and wakes the thread.
    std::atomic<bool> waiting_{false};
    // The server's event loop while there is one, so that the end can wake it.
    std::mutex loopMutex_;
    pa_mainloop* loop_ = nullptr;
    std::mutex sleepMutex_;
    std::condition_variable sleep_;
    mutable std::mutex statsMutex_;
    Stats stats_;
    bool sounding_ = false;  // the last frames handed on were not silent
    // The thread's: the stream was left to run out once every sound was over,
    // and has not been written to since.
    bool drained_ = false;
    // Written to since it ran out or opened, and the server may still be
    // gathering the target before it plays.
    bool gathering_ = false;
    // When the server will have played the last sounds' last frames; default
    // while frames are still being written.
    Clock::time_point tailEnd_;
    // Since when the server has had no room for the frames waiting to go
    // out; default while it has room, or nothing waits.
    Clock::time_point fullSince_;
    // The stream's sink has been asked to play (the stream opened, started
    // again after it ran out, or moved) and has not yet taken anything.
    bool starting_ = false;
    // The server's room, in bytes, right after the last write: more than
    // that later means it has taken frames from the stream.
    size_t roomAfterWrite_ = 0;
    // The silent clock: running since `clockStart_`, when it took frame
    // `clockStartFrame_`; it has taken every frame before `clockFrame_`.
    bool clockRunning_ = false;
    Clock::time_point clockStart_;
    int64_t clockStartFrame_ = 0;
    int64_t clockFrame_ = 0;
    // What the server is asked to hold, kept from one stream to the next.
    BufferTarget target_;
    // The stream ran dry while a sound played: the thread's, for the target
    // and for the next write, which starts as into a stream that rested.
    bool ranDry_ = false;
    bool ranOut_ = false;
    // Since when a sound being fed has been awaited, and how long the
    // stream's queue would last then; default while none is.
    Clock::time_point starvedAt_;
    std::chrono::microseconds starvedHeld_{0};
    // The thread's: bytes written to this stream, and where it was last let
    // run out (the server's word of that is no underrun).
    int64_t writtenBytes_ = 0;
    int64_t restIndex_ = -1;
    std::vector<int16_t> chunk_;
    std::thread thread_;
};

}  // namespace plat
