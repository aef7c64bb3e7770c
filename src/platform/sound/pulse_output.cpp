#include "platform/sound/pulse_output.h"

#include <pthread.h>
#include <pulse/pulseaudio.h>
#include <sys/time.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/sound/sound_converter.h"

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kFrameBytes = Mixer::kChannels * sizeof(int16_t);
// Opening a stream that takes longer than this has failed.
constexpr auto kOpenLimit = std::chrono::seconds(2);

// Asked of the stream each time rather than kept: a stream moved to another
// sink takes that sink's state without a word about suspension.
bool sinkSuspended(pa_stream* stream) {
    return pa_stream_is_suspended(stream) == 1;
}

}  // namespace

// The connection to the server and its stream, taken down in order.
struct PulseOutput::Connection {
    pa_mainloop* loop = pa_mainloop_new();
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    pa_buffer_attr attr{};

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
        {
            Connection server;
            Published published(*this, server.loop);
            if (open(server)) {
                serve(server);
                continue;
            }
        }
        // The next look is counted from the end of this one: a server that
        // does not answer is not tried over and over.
        playSilently(Clock::now());
    }
}

PulseOutput::Published::Published(PulseOutput& out, pa_mainloop* loop) : out_(out) {
    std::lock_guard lock(out_.loopMutex_);
    out_.loop_ = loop;
}

PulseOutput::Published::~Published() {
    std::lock_guard lock(out_.loopMutex_);
    out_.loop_ = nullptr;
}

bool PulseOutput::open(Connection& server) {
    if (server.loop == nullptr) return false;
    const Clock::time_point started = Clock::now();
    const Clock::time_point limit = started + kOpenLimit;
    // A sound that comes as the server is looked for (the first after a rest
    // looks first) waits a moment for the stream, rather than losing its
    // start to the clock while a server that answers opens it.
    const Clock::time_point clockFrom = started + kOpenGrace;
    // Never start a server of its own: one that is not there is waited for.
    server.context = pa_context_new(pa_mainloop_get_api(server.loop), "Pontivar");
    if (server.context == nullptr ||
        pa_context_connect(server.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return false;
    }
    const bool connected = awaitOpen(server.loop, clockFrom, limit, [&server] {
        const pa_context_state_t state = pa_context_get_state(server.context);
        return state == PA_CONTEXT_READY ? 1 : PA_CONTEXT_IS_GOOD(state) ? 0 : -1;
    });
    if (!connected) return false;

    pa_sample_spec format{};
    format.format = PA_SAMPLE_S16NE;
    format.rate = kOutputRate;
    format.channels = Mixer::kChannels;
    server.stream = pa_stream_new(server.context, "Game sounds", &format, nullptr);
    if (server.stream == nullptr) return false;
    // A buffer of our own size: the server's default would hold two
    // seconds, and a sound would wait that long to be heard.
    server.attr = playbackBuffer(target_.ms(), kOutputRate, static_cast<int>(kFrameBytes));
    pa_stream_set_underflow_callback(
        server.stream,
        [](pa_stream* stream, void* self) {
            auto* out = static_cast<PulseOutput*>(self);
            // Running out once every sound is over is how the stream rests;
            // the word of it may come only after the next sound has started.
            const int64_t at = pa_stream_get_underflow_index(stream);
            if (out->drained_ || (at >= 0 && at <= out->restIndex_)) return;
            out->ranDry_ = true;
            // Word of it that comes after more was written is too late for
            // that write's lead: the server gathers it all the same.
            if (at >= 0 && at < out->writtenBytes_) {
                out->gathering_ = true;
            } else {
                out->ranOut_ = true;
            }
            std::lock_guard lock(out->statsMutex_);
            ++out->stats_.underruns;
        },
        this);
    // Moved to another sink (a headset plugged in, the output changed in the
    // desktop's settings, a sink removed), the stream starts afresh there:
    // the new sink is given the time a sink takes to start.
    pa_stream_set_moved_callback(
        server.stream,
        [](pa_stream*, void* self) {
            auto* out = static_cast<PulseOutput*>(self);
            out->starting_ = true;
            if (out->fullSince_ != Clock::time_point{}) out->fullSince_ = Clock::now();
        },
        this);
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(server.stream, nullptr, &server.attr, flags, nullptr, nullptr) <
        0) {
        return false;
    }
    return awaitOpen(server.loop, clockFrom, limit, [&server] {
        const pa_stream_state_t state = pa_stream_get_state(server.stream);
        return state == PA_STREAM_READY ? 1 : PA_STREAM_IS_GOOD(state) ? 0 : -1;
    });
}

bool PulseOutput::awaitOpen(pa_mainloop* loop, Clock::time_point clockFrom, Clock::time_point limit,
                            const std::function<int()>& state) {
    for (;;) {
        const int now = state();
        if (now > 0) return true;
        if (now < 0 || quit_ || Clock::now() > limit) return false;
        // A server slow to answer (or hung) does not hold the sounds: they go
        // on at the clock's pace meanwhile (sounds that already played on it
        // without a break), and a new one starts it.
        int waitMs = 100;
        if (clockRunning_ || Clock::now() >= clockFrom) {
            keepClock();
            waitMs = clockWaitMs(waitMs);
        } else {
            waitMs = static_cast<int>(std::clamp<int64_t>(
                std::chrono::ceil<std::chrono::milliseconds>(clockFrom - Clock::now()).count(), 1,
                waitMs));
        }
        if (!restFor(loop, waitMs, [] { return true; })) return false;
    }
}

void PulseOutput::serve(Connection& server) {
    {
        std::lock_guard lock(statsMutex_);
        ++stats_.connects;
    }
    connected_ = true;
    // A new stream is as empty as one that ran out, and its sink takes back
    // as much of its start: the first sound goes in behind the same lead.
    drained_ = true;
    writtenBytes_ = 0;
    restIndex_ = 0;
    gathering_ = false;
    tailEnd_ = {};
    starvedAt_ = {};
    fullSince_ = {};
    starting_ = true;
    roomAfterWrite_ = pa_stream_writable_size(server.stream);
    // The clock kept the sounds going while the stream opened: the stream
    // goes on from there.
    clockRunning_ = false;
    ranDry_ = false;
    ranOut_ = false;
    askBuffer(server);
    while (!quit_ && server.good()) {
        // A sink suspended under the stream (another user's session, a
        // program that wants the sound card) plays nothing until resumed.
        if (!mixer_.empty() && (sinkSuspended(server.stream) || stalled(server))) {
            if (!playBeside(server)) break;
            continue;
        }
        if (!serveStep(server, server.attr.tlength / kFrameBytes)) break;
        if (std::exchange(ranDry_, false) && target_.ranDry(Clock::now())) askBuffer(server);
    }
    connected_ = false;
    if (!quit_) {
        std::lock_guard lock(statsMutex_);
        ++stats_.losses;
    }
    // What the server held when it went is lost; it counts as played, so
    // that the game goes on at once.
    tellPlayed(mixer_.rendered());
    clockRunning_ = false;
}

bool PulseOutput::serveStep(Connection& server, size_t most) {
    if (mixer_.empty()) {
        // Nothing plays and all that was written has been played: the
        // stream is left to run out, the server asks for nothing more,
        // and the thread sleeps until a sound comes, the server goes or
        // the output ends. What a server still gathering holds of sounds
        // taken away is played now rather than in front of the next sound.
        playWhatIsWritten(server.stream);
        rest();
        fullSince_ = {};
        return restFor(server.loop, -1, [this] { return mixer_.empty(); });
    }
    if (mixer_.allRendered()) {
        // Only the last frames of the sounds are still to be played: no
        // silence is written after them, so that the stream runs out
        // with them, and they are over once the server has played what
        // it held when the last of them was written. (Its figure for a
        // stream that ran out never falls below its own latency.)
        rest();
        sounding_ = false;  // what follows them is a gap
        fullSince_ = {};
        const Clock::time_point now = Clock::now();
        if (tailEnd_ == Clock::time_point{}) {
            playWhatIsWritten(server.stream);
            tailEnd_ = now + std::chrono::milliseconds(tellHeld(server.stream));
        }
        if (now >= tailEnd_) {
            tellPlayed(mixer_.rendered());
            return true;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(tailEnd_ - now);
        return restFor(server.loop, static_cast<int>(left.count()),
                       [this] { return mixer_.allRendered(); });
    }
    switch (feedServer(server.stream, most)) {
        case Feed::Failed:
            return false;
        case Feed::Full: {
            // Until the server asks for more (or the end wakes the loop), or
            // until it has asked for nothing for so long that it is found
            // out above.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                fullSince_ + stallLimit() - Clock::now());
            return turn(server.loop, std::max<int>(static_cast<int>(left.count()), 1), false);
        }
        case Feed::Starved: {
            // Its next piece wakes the thread; so does anything the server
            // says. A server still gathering is told to play what it has once
            // the sound has stayed behind for as long as the target, so that
            // what was written beside it (an effect) is not held for it.
            const auto behind = [this] { return mixer_.ready(1) == 0; };
            if (!gathering_) return restFor(server.loop, -1, behind);
            if (!restFor(server.loop, target_.ms(), behind)) return false;
            if (behind()) playWhatIsWritten(server.stream);
            return true;
        }
        case Feed::Wrote:
            return true;
    }
    return true;
}

void PulseOutput::rest() {
    if (!drained_) restIndex_ = writtenBytes_;
    drained_ = true;
}

void PulseOutput::playWhatIsWritten(pa_stream* stream) {
    if (!std::exchange(gathering_, false)) return;
    if (pa_operation* op = pa_stream_trigger(stream, nullptr, nullptr)) pa_operation_unref(op);
}

void PulseOutput::askBuffer(Connection& server) {
    const pa_buffer_attr wanted =
        playbackBuffer(target_.ms(), kOutputRate, static_cast<int>(kFrameBytes));
    if (wanted.tlength != server.attr.tlength) {
        server.attr = wanted;
        // Taken by the server in its own time; until then it holds what it did.
        if (pa_operation* op =
                pa_stream_set_buffer_attr(server.stream, &server.attr, nullptr, nullptr)) {
            pa_operation_unref(op);
        }
    }
    std::lock_guard lock(statsMutex_);
    stats_.bufferMs = target_.ms();
    stats_.mostBufferMs = std::max(stats_.mostBufferMs, target_.ms());
}

std::chrono::milliseconds PulseOutput::stallLimit() const {
    return starting_ ? kStartLimit : kStallLimit;
}

bool PulseOutput::stalled(Connection& server) {
    if (fullSince_ == Clock::time_point{} || Clock::now() - fullSince_ < stallLimit()) {
        return false;
    }
    // The time may have gone by while this thread itself was held (a busy
    // machine, the process stopped), the server's requests unread: they are
    // read first, and only a server that still gives no room plays nothing.
    for (int i = 0; i < 16 && pa_mainloop_iterate(server.loop, 0, nullptr) > 0; ++i) {
    }
    return pa_stream_writable_size(server.stream) == 0;
}

bool PulseOutput::playBeside(Connection& server) {
    {
        std::lock_guard lock(statsMutex_);
        ++stats_.stalls;
    }
    // The sounds go on at the clock's pace from where the server stopped:
    // what it holds (heard, if ever, when it plays again) is the clock's
    // first frames.
    const std::optional<Held> held = heldBy(server.stream);
    clockRunning_ = true;
    clockStart_ = Clock::now();
    clockStartFrame_ =
        mixer_.rendered() - static_cast<int64_t>(held ? held->totalUs : 0) * kOutputRate / 1000000;
    clockFrame_ = clockStartFrame_;
    tellPlayed(clockFrame_);
    sounding_ = false;
    while (!quit_ && server.good()) {
        keepClock();
        // Room again in a full stream: the server has played from it.
        const size_t writable = pa_stream_writable_size(server.stream);
        if (writable == static_cast<size_t>(-1)) return false;
        if (!sinkSuspended(server.stream) && writable > 0) {
            // The sounds go on into the stream from where the clock got to,
            // with nothing put before them: the stream never ran out. A sink
            // just resumed may still be waking up.
            clockRunning_ = false;
            fullSince_ = {};
            starting_ = true;
            roomAfterWrite_ = writable;
            return true;
        }
        // Anything the server says wakes the turn, and so does a new sound.
        if (!restFor(server.loop, clockWaitMs(-1), [] { return true; })) return false;
    }
    return !quit_ && server.good();
}

PulseOutput::Feed PulseOutput::feedServer(pa_stream* stream, size_t mostFrames) {
    const size_t writable = pa_stream_writable_size(stream);
    if (writable == static_cast<size_t>(-1)) return Feed::Failed;
    if (writable > roomAfterWrite_) starting_ = false;  // the sink has taken frames
    size_t room = std::min(writable / kFrameBytes, mostFrames);
    if (room == 0) {
        if (fullSince_ == Clock::time_point{}) fullSince_ = Clock::now();
        return Feed::Full;
    }
    fullSince_ = {};
    size_t frames = mixer_.ready(room);
    // A sound being made runs behind the output (its first pieces, or a busy
    // machine): its next piece is waited for, however long, and nothing is
    // played in its place; the server has what was written, and if it runs
    // dry it gathers again before it plays on.
    if (frames == 0) {
        // From when, and how long the stream's queue would last: once it is
        // empty the sink asks in vain, and the stream has run out.
        if (starvedAt_ == Clock::time_point{}) {
            starvedAt_ = Clock::now();
            const std::optional<Held> held = heldBy(stream);
            starvedHeld_ = std::chrono::microseconds(held ? held->queueUs : 0);
        }
        return Feed::Starved;
    }
    // The stream ran out: once every sound was over, or while a sound was
    // awaited (as the server has said by now, or as it must have: its word
    // may come only after this write).
    const bool awaitedTooLong =
        starvedAt_ != Clock::time_point{} && Clock::now() - starvedAt_ >= starvedHeld_;
    starvedAt_ = {};
    const bool ranOut = std::exchange(ranOut_, false) || drained_ || awaitedTooLong;
    if (ranOut) {
        starting_ = true;
        gathering_ = true;
    }
    if (ranOut && room > static_cast<size_t>(kLeadFrames)) {
        // A stream that ran out starts again with a little silence: the
        // server takes back what it had already mixed of the gap to play the
        // new frames sooner, and what it takes back too much of is this, not
        // the sound's start. Never anywhere else: inside a sound that plays
        // on it would be a gap.
        chunk_.assign(static_cast<size_t>(kLeadFrames) * Mixer::kChannels, 0);
        if (pa_stream_write(stream, chunk_.data(), chunk_.size() * sizeof(int16_t), nullptr, 0,
                            PA_SEEK_RELATIVE) < 0) {
            return Feed::Failed;
        }
        writtenBytes_ += static_cast<int64_t>(chunk_.size() * sizeof(int16_t));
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
    writtenBytes_ += static_cast<int64_t>(frames * kFrameBytes);
    drained_ = false;
    tailEnd_ = {};
    roomAfterWrite_ = pa_stream_writable_size(stream);
    noteOnset(chunk_.data(), chunk_.size());
    {
        std::lock_guard lock(statsMutex_);
        stats_.framesWritten += static_cast<int64_t>(frames);
    }
    tellHeld(stream);
    return Feed::Wrote;
}

std::optional<PulseOutput::Held> PulseOutput::heldBy(pa_stream* stream) {
    // Worked out from the server's last report rather than taken from
    // pa_stream_get_latency(): libpulse keeps its stream clock from running
    // backwards, and a stream that rests by running out lets that clock run
    // on ahead of all that was written; its figure then reads 0 until the
    // stream has been written past it again.
    const pa_timing_info* info = pa_stream_get_timing_info(stream);
    if (info == nullptr || info->write_index_corrupt != 0 || info->read_index_corrupt != 0) {
        return std::nullopt;
    }
    // What was written (counted here as it is written) less where the
    // server had read to: a sink suspended under the stream gives back what
    // it had taken and not played, and nothing is played after.
    const int64_t queuedBytes = std::max<int64_t>(info->write_index - info->read_index, 0);
    Held held;
    held.queueUs = static_cast<pa_usec_t>(queuedBytes / static_cast<int64_t>(kFrameBytes)) *
                   1000000 / kOutputRate;
    if (!sinkSuspended(stream)) {
        // A sink that plays has read on since the report...
        if (info->playing != 0) {
            timeval now{};
            gettimeofday(&now, nullptr);
            const pa_usec_t since = pa_timeval_cmp(&now, &info->timestamp) > 0
                                        ? pa_timeval_diff(&now, &info->timestamp)
                                        : 0;
            held.queueUs = held.queueUs > since ? held.queueUs - since : 0;
        }
        // ...and never holds more than the stream's queue can, for a report
        // made before the stream started again.
        const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream);
        const size_t writable = pa_stream_writable_size(stream);
        if (attr != nullptr && writable != static_cast<size_t>(-1)) {
            const size_t queueBytes = attr->tlength > writable ? attr->tlength - writable : 0;
            held.queueUs = std::min(held.queueUs, static_cast<pa_usec_t>(queueBytes / kFrameBytes) *
                                                      1000000 / kOutputRate);
        }
    }
    // The sink holds some more itself, read from the queue ahead of the
    // speaker (a report made as it was suspended may still count it apart).
    held.totalUs = held.queueUs + info->sink_usec;
    return held;
}

int PulseOutput::tellHeld(pa_stream* stream) {
    const std::optional<Held> held = heldBy(stream);
    // Without timing from the server yet: all it can hold.
    const int heldMs = held ? static_cast<int>((held->totalUs + 999) / 1000) : 2 * target_.ms();
    {
        std::lock_guard lock(statsMutex_);
        stats_.heldMs = heldMs;
    }
    if (held) {
        tellPlayed(mixer_.rendered() - static_cast<int64_t>(held->totalUs) * kOutputRate / 1000000);
    }
    return heldMs;
}

void PulseOutput::playSilently(Clock::time_point looked) {
    while (!quit_) {
        keepClock();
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
        if (Clock::now() >= looked + kRetry) return;
        std::unique_lock lock(sleepMutex_);
        sleep_.wait_until(lock, nextClockStep(), [this] { return quit_.load(); });
        std::lock_guard statsLock(statsMutex_);
        ++stats_.wakeups;
    }
}

void PulseOutput::keepClock() {
    if (mixer_.empty()) {
        clockRunning_ = false;
        return;
    }
    const Clock::time_point now = Clock::now();
    if (!clockRunning_) {
        clockRunning_ = true;
        clockStart_ = now;
        clockStartFrame_ = mixer_.rendered();
        clockFrame_ = clockStartFrame_;
    }
    const int64_t due =
        clockStartFrame_ +
        std::chrono::duration_cast<std::chrono::microseconds>(now - clockStart_).count() *
            kOutputRate / 1000000;
    chunk_.resize(static_cast<size_t>(kClockFrames) * Mixer::kChannels);
    while (clockFrame_ + kClockFrames <= due) {
        // Frames handed to a server that stopped playing them are not rendered again.
        if (clockFrame_ + kClockFrames > mixer_.rendered()) {
            mixer_.render(chunk_.data(), kClockFrames);
            noteOnset(chunk_.data(), chunk_.size());
        }
        clockFrame_ += kClockFrames;
    }
    tellPlayed(clockFrame_);
    // The clock stops with the last sound, here as anywhere: left running,
    // the rest that follows would be taken as played of the next sound.
    if (mixer_.empty()) clockRunning_ = false;
}

Clock::time_point PulseOutput::nextClockStep() const {
    return clockStart_ + std::chrono::microseconds((clockFrame_ + kClockFrames - clockStartFrame_) *
                                                   1000000 / kOutputRate);
}

int PulseOutput::clockWaitMs(int most) const {
    if (!clockRunning_) return most;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(nextClockStep() - Clock::now()).count();
    const int wait = static_cast<int>(std::max<decltype(left)>(left, 0));
    return most < 0 ? wait : std::min(wait, most);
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
