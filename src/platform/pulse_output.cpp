#include "platform/pulse_output.h"

#include <pthread.h>
#include <pulse/pulseaudio.h>

#include <algorithm>

#include "platform/sound_converter.h"

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kFrameBytes = Mixer::kChannels * sizeof(int16_t);
// Opening a stream that takes longer than this has failed.
constexpr auto kOpenLimit = std::chrono::seconds(2);

// The connection to the server and its stream, taken down in order.
struct Connection {
    pa_mainloop* loop = pa_mainloop_new();
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;

    ~Connection() {
        if (stream != nullptr) {
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        if (context != nullptr) {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        if (loop != nullptr) pa_mainloop_free(loop);
    }
    bool good() const {
        return pa_context_get_state(context) == PA_CONTEXT_READY &&
               pa_stream_get_state(stream) == PA_STREAM_READY;
    }
};

}  // namespace

PulseOutput::PulseOutput(Mixer& mixer, std::function<void()> onFinished)
    : mixer_(mixer), onFinished_(std::move(onFinished)), thread_([this] { run(); }) {
    // So that its share of the processor can be told apart from the window's.
    pthread_setname_np(thread_.native_handle(), "pontivar-sound");
}

PulseOutput::~PulseOutput() {
    quit_ = true;
    {
        std::lock_guard lock(loopMutex_);
        if (loop_ != nullptr) pa_mainloop_wakeup(loop_);
    }
    { std::lock_guard lock(sleepMutex_); }
    sleep_.notify_all();
    thread_.join();
}

bool PulseOutput::wake() {
    if (!waiting_.exchange(false)) return false;
    {
        std::lock_guard lock(loopMutex_);
        if (loop_ != nullptr) pa_mainloop_wakeup(loop_);
    }
    { std::lock_guard lock(sleepMutex_); }
    sleep_.notify_all();
    return true;
}

bool PulseOutput::turn(pa_mainloop* loop, int timeoutMs, bool forSound) {
    if (pa_mainloop_prepare(loop, timeoutMs < 0 ? -1 : timeoutMs * 1000) < 0) return false;
    // prepare() swallows a wake-up that came before it: one that came while
    // the thread was on its way to sleep is passed on to the poll.
    if (quit_ || (forSound && !waiting_)) pa_mainloop_wakeup(loop);
    const bool polled = pa_mainloop_poll(loop) >= 0;
    {
        std::lock_guard lock(statsMutex_);
        ++stats_.wakeups;
    }
    return polled && pa_mainloop_dispatch(loop) >= 0;
}

bool PulseOutput::restFor(pa_mainloop* loop, int timeoutMs,
                          const std::function<bool()>& stillIdle) {
    // Said before the mixer is looked at, so that a sound added in between
    // wakes the turn instead of being missed.
    waiting_ = true;
    const bool alive = !stillIdle() || turn(loop, timeoutMs, true);
    waiting_ = false;
    return alive;
}

PulseOutput::Stats PulseOutput::stats() const {
    std::lock_guard lock(statsMutex_);
    return stats_;
}

void PulseOutput::run() {
    while (!quit_) {
        if (!playToServer()) playSilently(Clock::now());
    }
}

bool PulseOutput::playToServer() {
    Connection server;
    if (server.loop == nullptr) return false;
    {
        std::lock_guard lock(loopMutex_);
        loop_ = server.loop;
    }
    struct Unpublish {
        PulseOutput& out;
        ~Unpublish() {
            std::lock_guard lock(out.loopMutex_);
            out.loop_ = nullptr;
        }
    } unpublish{*this};

    // Never start a server of its own: one that is not there is waited for.
    server.context = pa_context_new(pa_mainloop_get_api(server.loop), "Pontivar");
    if (server.context == nullptr ||
        pa_context_connect(server.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return false;
    }
    const Clock::time_point limit = Clock::now() + kOpenLimit;
    while (pa_context_get_state(server.context) != PA_CONTEXT_READY) {
        if (quit_ || !PA_CONTEXT_IS_GOOD(pa_context_get_state(server.context)) ||
            Clock::now() > limit || !turn(server.loop, 100, false)) {
            return false;
        }
    }

    pa_sample_spec format{};
    format.format = PA_SAMPLE_S16NE;
    format.rate = kOutputRate;
    format.channels = Mixer::kChannels;
    server.stream = pa_stream_new(server.context, "Game sounds", &format, nullptr);
    if (server.stream == nullptr) return false;
    // A small buffer asked for in small pieces: the server's default would
    // hold two seconds, and a sound would wait that long to be heard.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(kOutputRate * kBufferMs / 1000 * kFrameBytes);
    // After a pause, or a gap from a machine too busy to feed it, the server
    // waits for this much before it plays again.
    attr.prebuf = static_cast<uint32_t>(kStartFrames * kFrameBytes);
    attr.minreq = static_cast<uint32_t>(kRequestFrames * kFrameBytes);
    attr.fragsize = static_cast<uint32_t>(-1);
    pa_stream_set_underflow_callback(
        server.stream,
        [](pa_stream*, void* self) {
            auto* out = static_cast<PulseOutput*>(self);
            // Running out once every sound is over is how the stream rests.
            if (out->drained_) return;
            std::lock_guard lock(out->statsMutex_);
            ++out->stats_.underruns;
        },
        this);
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(server.stream, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        return false;
    }
    while (pa_stream_get_state(server.stream) != PA_STREAM_READY) {
        if (quit_ || !PA_STREAM_IS_GOOD(pa_stream_get_state(server.stream)) ||
            Clock::now() > limit || !turn(server.loop, 100, false)) {
            return false;
        }
    }

    {
        std::lock_guard lock(statsMutex_);
        ++stats_.connects;
    }
    connected_ = true;
    drained_ = false;
    starvedSince_ = {};
    tailEnd_ = {};
    const size_t most = attr.tlength / kFrameBytes;
    while (!quit_ && server.good()) {
        if (mixer_.empty()) {
            // Nothing plays and all that was written has been played: the
            // stream is left to run out, the server asks for nothing more,
            // and the thread sleeps until a sound comes, the server goes or
            // the output ends.
            drained_ = true;
            if (!restFor(server.loop, -1, [this] { return mixer_.empty(); })) break;
            continue;
        }
        if (mixer_.allRendered()) {
            // Only the last frames of the sounds are still to be played: no
            // silence is written after them, so that the stream runs out
            // with them, and they are over once the server has played what
            // it held when the last of them was written. (Its figure for a
            // stream that ran out never falls below its own latency.)
            drained_ = true;
            sounding_ = false;  // what follows them is a gap
            const Clock::time_point now = Clock::now();
            if (tailEnd_ == Clock::time_point{}) {
                tailEnd_ = now + std::chrono::milliseconds(tellHeld(server.stream));
            }
            if (now >= tailEnd_) {
                tellPlayed(mixer_.rendered());
                continue;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(tailEnd_ - now);
            if (!restFor(server.loop, static_cast<int>(left.count()),
                         [this] { return mixer_.allRendered(); })) {
                break;
            }
            continue;
        }
        const Feed fed = feedServer(server.stream, most);
        if (fed == Feed::Failed) break;
        if (fed == Feed::Full) {
            // Until the server asks for more (or the end wakes the loop).
            if (!turn(server.loop, 100, false)) break;
        } else if (fed == Feed::Starved) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                starvedSince_ + kStarveWait - Clock::now());
            if (!restFor(server.loop, std::max<int>(static_cast<int>(left.count()), 1),
                         [this] { return mixer_.ready(1) == 0; })) {
                break;
            }
        }
    }
    connected_ = false;
    if (!quit_) {
        std::lock_guard lock(statsMutex_);
        ++stats_.losses;
    }
    // What the server held when it went is lost; it counts as played, so
    // that the game goes on at once.
    tellPlayed(mixer_.rendered());
    return true;
}

PulseOutput::Feed PulseOutput::feedServer(pa_stream* stream, size_t mostFrames) {
    const size_t writable = pa_stream_writable_size(stream);
    if (writable == static_cast<size_t>(-1)) return Feed::Failed;
    size_t room = std::min(writable / kFrameBytes, mostFrames);
    if (room == 0) return Feed::Full;
    size_t frames = mixer_.ready(room);
    if (frames == 0) {
        // A sound being made runs behind the output (its first piece into an
        // empty stream, or a busy machine): a moment's wait for its next
        // piece, rather than a gap played into it. After that, silence in its
        // place, so that the other sounds play on.
        const Clock::time_point now = Clock::now();
        if (starvedSince_ == Clock::time_point{}) starvedSince_ = now;
        if (now < starvedSince_ + kStarveWait) return Feed::Starved;
        frames = room;
    }
    starvedSince_ = {};
    if (drained_ && room > static_cast<size_t>(kLeadFrames)) {
        // A stream that ran out starts again with a little silence: the
        // server takes back what it had already mixed of the gap to play the
        // new frames sooner, and what it takes back too much of is this,
        // not the sound's start.
        chunk_.assign(static_cast<size_t>(kLeadFrames) * Mixer::kChannels, 0);
        if (pa_stream_write(stream, chunk_.data(), chunk_.size() * sizeof(int16_t), nullptr, 0,
                            PA_SEEK_RELATIVE) < 0) {
            return Feed::Failed;
        }
        room -= static_cast<size_t>(kLeadFrames);
        frames = std::min(frames, room);
    }
    // Mixed only now that there is room, so nothing waits in between.
    chunk_.resize(frames * Mixer::kChannels);
    mixer_.render(chunk_.data(), frames);
    if (pa_stream_write(stream, chunk_.data(), frames * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE) <
        0) {
        return Feed::Failed;
    }
    drained_ = false;
    tailEnd_ = {};
    noteOnset(chunk_.data(), chunk_.size());
    {
        std::lock_guard lock(statsMutex_);
        stats_.framesWritten += static_cast<int64_t>(frames);
    }
    tellHeld(stream);
    return Feed::Wrote;
}

int PulseOutput::tellHeld(pa_stream* stream) {
    pa_usec_t held = 0;
    int negative = 0;
    // Without timing from the server yet: all it can hold.
    if (pa_stream_get_latency(stream, &held, &negative) != 0) return 2 * kBufferMs;
    if (negative != 0) held = 0;
    tellPlayed(mixer_.rendered() - static_cast<int64_t>(held) * kOutputRate / 1000000);
    return static_cast<int>((held + 999) / 1000);
}

void PulseOutput::playSilently(Clock::time_point looked) {
    chunk_.resize(static_cast<size_t>(kClockFrames) * Mixer::kChannels);
    Clock::time_point start = Clock::now();
    int64_t startFrame = mixer_.rendered();
    int64_t frame = startFrame;
    while (!quit_) {
        if (mixer_.empty()) {
            // The clock stops while nothing plays; only the next look for the
            // server, a sound or the end wakes the thread.
            waiting_ = true;
            {
                std::unique_lock lock(sleepMutex_);
                if (mixer_.empty()) {
                    sleep_.wait_until(lock, looked + kIdleRetry,
                                      [this] { return quit_ || !waiting_; });
                    std::lock_guard statsLock(statsMutex_);
                    ++stats_.wakeups;
                }
            }
            waiting_ = false;
            // A sound after the rest looks for the server first, so that one
            // that came back meanwhile plays all of it.
            if (!mixer_.empty() || Clock::now() >= looked + kIdleRetry) return;
            continue;
        }
        const Clock::time_point now = Clock::now();
        const int64_t due =
            startFrame +
            std::chrono::duration_cast<std::chrono::microseconds>(now - start).count() *
                kOutputRate / 1000000;
        while (frame + kClockFrames <= due) {
            mixer_.render(chunk_.data(), kClockFrames);
            noteOnset(chunk_.data(), chunk_.size());
            frame += kClockFrames;
        }
        tellPlayed(frame);
        if (now >= looked + kRetry) return;
        const auto next = start + std::chrono::microseconds((frame + kClockFrames - startFrame) *
                                                            1000000 / kOutputRate);
        std::unique_lock lock(sleepMutex_);
        sleep_.wait_until(lock, next, [this] { return quit_.load(); });
        std::lock_guard statsLock(statsMutex_);
        ++stats_.wakeups;
    }
}

void PulseOutput::noteOnset(const int16_t* chunk, size_t samples) {
    const bool sounding =
        std::any_of(chunk, chunk + samples, [](int16_t sample) { return sample != 0; });
    if (sounding && !sounding_) {
        std::lock_guard lock(statsMutex_);
        ++stats_.onsets;
        stats_.lastOnset = Clock::now();
    }
    sounding_ = sounding;
}

void PulseOutput::tellPlayed(int64_t frame) {
    if (mixer_.markPlayed(frame) && onFinished_) onFinished_();
}

}  // namespace plat
