#include "platform/pulse_output.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

#include "platform/sound_converter.h"

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kFrameBytes = Mixer::kChannels * sizeof(int16_t);
// Opening a stream that takes longer than this has failed.
constexpr auto kOpenLimit = std::chrono::seconds(2);

// One turn of the server's event loop, waiting at most `timeoutMs` for
// something to happen; false when the loop failed.
bool turn(pa_mainloop* loop, int timeoutMs) {
    if (pa_mainloop_prepare(loop, timeoutMs * 1000) < 0) return false;
    if (pa_mainloop_poll(loop) < 0) return false;
    return pa_mainloop_dispatch(loop) >= 0;
}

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
    : mixer_(mixer), onFinished_(std::move(onFinished)), thread_([this] { run(); }) {}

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

PulseOutput::Stats PulseOutput::stats() const {
    std::lock_guard lock(statsMutex_);
    return stats_;
}

void PulseOutput::run() {
    while (!quit_) {
        if (!playToServer()) playSilently(Clock::now() + kRetry);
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
            Clock::now() > limit || !turn(server.loop, 100)) {
            return false;
        }
    }

    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_S16NE;
    spec.rate = kOutputRate;
    spec.channels = Mixer::kChannels;
    server.stream = pa_stream_new(server.context, "Game sounds", &spec, nullptr);
    if (server.stream == nullptr) return false;
    // A small buffer asked for in small pieces: the server's default would
    // hold two seconds, and a sound would wait that long to be heard.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(kOutputRate * kBufferMs / 1000 * kFrameBytes);
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(kRequestFrames * kFrameBytes);
    attr.fragsize = static_cast<uint32_t>(-1);
    pa_stream_set_underflow_callback(
        server.stream,
        [](pa_stream*, void* self) {
            auto* out = static_cast<PulseOutput*>(self);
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
            Clock::now() > limit || !turn(server.loop, 100)) {
            return false;
        }
    }

    {
        std::lock_guard lock(statsMutex_);
        ++stats_.connects;
    }
    connected_ = true;
    const size_t most = attr.tlength / kFrameBytes;
    while (!quit_ && server.good()) {
        const size_t writable = pa_stream_writable_size(server.stream);
        if (writable == static_cast<size_t>(-1)) break;
        const size_t frames = std::min(writable / kFrameBytes, most);
        if (frames == 0) {
            // Until the server asks for more (or the end wakes the loop).
            if (!turn(server.loop, 100)) break;
            continue;
        }
        // Mixed only now that there is room, so nothing waits in between.
        chunk_.resize(frames * Mixer::kChannels);
        mixer_.render(chunk_.data(), frames);
        if (pa_stream_write(server.stream, chunk_.data(), frames * kFrameBytes, nullptr, 0,
                            PA_SEEK_RELATIVE) < 0) {
            break;
        }
        noteOnset(chunk_.data(), chunk_.size());
        {
            std::lock_guard lock(statsMutex_);
            stats_.framesWritten += static_cast<int64_t>(frames);
        }
        pa_usec_t held = 0;
        int negative = 0;
        if (pa_stream_get_latency(server.stream, &held, &negative) == 0) {
            const int64_t heldFrames =
                negative ? 0 : static_cast<int64_t>(held) * kOutputRate / 1000000;
            tellPlayed(mixer_.rendered() - heldFrames);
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

void PulseOutput::playSilently(Clock::time_point until) {
    chunk_.resize(static_cast<size_t>(kClockFrames) * Mixer::kChannels);
    const Clock::time_point start = Clock::now();
    const int64_t startFrame = mixer_.rendered();
    int64_t frame = startFrame;
    while (!quit_) {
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
        if (now >= until) return;
        const auto next = start + std::chrono::microseconds((frame + kClockFrames - startFrame) *
                                                            1000000 / kOutputRate);
        std::unique_lock lock(sleepMutex_);
        sleep_.wait_until(lock, next, [this] { return quit_.load(); });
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
