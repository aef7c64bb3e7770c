#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/mixer.h"

struct pa_mainloop;

namespace plat {

// The game's one playback stream: a thread that writes the mixer's frames to
// the PulseAudio server (or PipeWire's stand-in for it) through one stream
// with a small buffer, kept open for as long as the server is there. Frames
// are mixed only when the server has room for them, so a sound that starts
// goes out with the server's next request, a few milliseconds away. Without
// a server the same thread takes the frames at the pace of a clock, so sounds
// last their length in silence; it tries the server again twice a second and
// carries on from wherever the sounds are.
//
// After each write it tells the mixer how far the stream has really been
// played (what was written less what the server still holds); `onFinished`
// runs on this thread when that ends a sound, and must only pass the news on.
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
    };

    PulseOutput(Mixer& mixer, std::function<void()> onFinished);
    // Ends the thread and closes the stream at once; no `onFinished` runs after it.
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // True while a stream to a server is open.
    bool connected() const { return connected_.load(); }
    Stats stats() const;

    // What the server holds ahead of the speaker. It also sets how often the
    // server asks for more: about every 7 ms with 20 ms, every 12 with 30, and
    // a new sound waits for that request.
    static constexpr int kBufferMs = 20;
    static constexpr int kRequestFrames = 128;  // about 3 ms: how often the server asks for more
    static constexpr int kClockFrames = 220;    // 5 ms: the silent clock's step
    static constexpr std::chrono::milliseconds kRetry{500};

private:
    // Opens a stream and writes to it until the server fails or the thread is
    // told to end; false when no stream could be opened.
    bool playToServer();
    // Takes frames at the clock's pace until `until` or the end.
    void playSilently(std::chrono::steady_clock::time_point until);
    void run();
    void tellPlayed(int64_t frame);
    // Counts an onset when `chunk`, just handed on, is the first sound after silence.
    void noteOnset(const int16_t* chunk, size_t samples);

    Mixer& mixer_;
    std::function<void()> onFinished_;
    std::atomic<bool> quit_{false};
    std::atomic<bool> connected_{false};
    // The server's event loop while there is one, so that the end can wake it.
    std::mutex loopMutex_;
    pa_mainloop* loop_ = nullptr;
    std::mutex sleepMutex_;
    std::condition_variable sleep_;
    mutable std::mutex statsMutex_;
    Stats stats_;
    bool sounding_ = false;  // the last frames handed on were not silent
    std::vector<int16_t> chunk_;
    std::thread thread_;
};

}  // namespace plat
