// What a listener hears of the voice on a sound server, quiet or busy: the
// real game, with its real voice, reads its help pages aloud, page after page,
// for a set time while parec records the sound server's null sink from its
// monitor; a short probe sound is started now and then while it speaks; then
// keys are pressed from silence (the Hi-Lo count, again and again). Reports
// the holes in the speech per minute of it (runs of exact silence of 1 to
// 100 ms with loud speech within 2 ms on both sides: espeak-ng's own pauses
// fade into and out of their silence), the stream's own count of underruns,
// how long a probe took to be heard while speech played, and how long after
// the tick that took a key its first sound reached the sink. Run by
// bench/voice_under_load.sh, which starts the server and the busy loops:
//
//   pontivar-voice-bench SINK|PIPE_FILE [SPEECH_SECONDS [RECORD_LATENCY_MS]]
#include <fcntl.h>
#include <pulse/pulseaudio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "flow/blackjack.h"
#include "harness/real_sound_game.h"
#include "platform/sound/sound_converter.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = plat::kOutputRate;
// A sample this loud is speech. A run of exact zeros this long, with speech
// this near on both sides, is a hole cut into it: espeak-ng's own pauses are
// exact zeros too, but it fades into and out of each over about 2.3 ms.
constexpr int kLoud = 1000;
constexpr int kShortestHole = kRate / 1000;       // 1 ms
constexpr int kLongestHole = kRate * 100 / 1000;  // 100 ms
constexpr int kHoleReach = kRate * 2 / 1000;      // 2 ms
// Loud samples closer than this belong to the same stretch of speech.
constexpr int kSpeechGap = kRate / 4;
// The first sample of a phrase above this is its sound reaching the sink.
constexpr int kOnset = 64;
// The probe: a tone in the right channel alone, so that its start shows in a
// recording of speech (the voice is the same in both channels).
constexpr int kProbeFrames = kRate / 20;
constexpr int kProbeLevel = 6000;
constexpr int kProbeOnset = 200;
// Keys pressed for the Hi-Lo count after the help pages, and the silence
// before each.
constexpr int kHiLoKeys = 10;
constexpr int kQuietMs = 400;

// The recording's first seconds, which the game lets go by in silence.
constexpr int kSettleSeconds = 3;
// How far before a key or a probe its sound is looked for.
constexpr size_t kEarly = kRate / 10;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The sink's monitor, read as it comes: every read is stamped, so that a
// frame's time is known from the read that brought it least delayed.
class MonitorRecording {
public:
    MonitorRecording(const std::string& sink, int latencyMs) {
        int fds[2];
        if (pipe(fds) != 0) return;
        // A reader held up by the load loses nothing: the pipe holds seconds.
        fcntl(fds[0], F_SETPIPE_SZ, 1 << 20);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string device = sink + ".monitor";
        // A recording asks the sink for its latency too (on PipeWire, the
        // graph's cycle): a short one makes the sink render in short steps,
        // which times the sound closely but is not the server the game
        // meets on a desktop; a long one leaves the sink to the game.
        const std::string latency = "--latency-msec=" + std::to_string(latencyMs);
        const char* argv[] = {"parec",          "-d",           device.c_str(), "--raw",
                              "--format=s16le", "--rate=44100", "--channels=2", latency.c_str(),
                              nullptr};
        // A pipe sink's file instead: what its sink renders is never taken
        // back, as a null sink's monitor's is on a rewind, so frames keep
        // their times.
        const char* pipeArgv[] = {"cat", sink.c_str(), nullptr};
        const bool pipe = !sink.empty() && sink[0] == '/';
        if (posix_spawnp(&pid_, pipe ? "cat" : "parec", &actions, nullptr,
                         const_cast<char**>(pipe ? pipeArgv : argv), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        fd_ = fds[0];
        reader_ = std::thread([this] { read(); });
    }
    ~MonitorRecording() { stop(); }

    bool running() const { return pid_ > 0; }
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (reader_.joinable()) reader_.join();
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    // Frame count so far.
    size_t frames() const {
        std::lock_guard lock(mutex_);
        return samples_.size() / 2;
    }
    // After stop(): the recording, and when its frame 0 reached the sink.
    const std::vector<int16_t>& samples() const { return samples_; }
    Clock::time_point start() const { return start_; }
    // After stop(): when frame 0 reached the sink as the reads near `frame`
    // time it. A record stream that loses frames, or a sink that renders
    // unevenly, moves the recording's frames against the clock over a run:
    // a time read this way is off by the spread of a few seconds' reads,
    // not by all that moved since the start.
    Clock::time_point startNear(size_t frame) const {
        const size_t reach = static_cast<size_t>(kRate) * kSettleSeconds;
        Clock::time_point best = Clock::time_point::max();
        for (const auto& [total, zero] : reads_) {
            if (total + reach >= frame && total <= frame + reach) best = std::min(best, zero);
        }
        return best == Clock::time_point::max() ? start_ : best;
    }
    // How far apart the reads' own times and the frames' times drift: a
    // record stream that dropped frames shows here.
    double driftMs() const { return driftMs_; }

private:
    void read() {
        std::vector<char> buffer(1 << 16);
        std::vector<char> pending;
        Clock::duration best = Clock::duration::max();
        Clock::time_point first{};
        Clock::duration latest{};
        for (;;) {
            const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
            if (got <= 0) break;
            const Clock::time_point now = Clock::now();
            pending.insert(pending.end(), buffer.begin(), buffer.begin() + got);
            const size_t whole = pending.size() / 4 * 4;
            size_t total = 0;
            {
                std::lock_guard lock(mutex_);
                const auto* from = reinterpret_cast<const int16_t*>(pending.data());
                samples_.insert(samples_.end(), from, from + whole / 2);
                total = samples_.size() / 2;
            }
            pending.erase(pending.begin(), pending.begin() + static_cast<ptrdiff_t>(whole));
            // The frame just read reached the sink at the latest now.
            const auto span = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(static_cast<double>(total) / kRate));
            if (first == Clock::time_point{}) first = now - span;
            // A sink may hand a new recording what it had rendered ahead in
            // one go: the reads of the first seconds do not time the frames.
            if (total > static_cast<size_t>(kRate) * kSettleSeconds) {
                best = std::min(best, (now - span) - first);
            }
            latest = (now - span) - first;
            if (total > static_cast<size_t>(kRate) * kSettleSeconds)
                reads_.emplace_back(total, now - span);
        }
        start_ = first + best;
        driftMs_ = ms(latest - best);
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<int16_t> samples_;
    // Each read: the frames so far, and when frame 0 would have reached the
    // sink had they come at its exact pace.
    std::vector<std::pair<size_t, Clock::time_point>> reads_;
    Clock::time_point start_;
    double driftMs_ = 0;
};

// How far ahead of its clock the sink renders, asked of the server every
// 50 ms beside the game: a recording times a frame as it is rendered, and it
// is heard that much later. A sink's latency follows what its streams ask,
// so builds that ask differently are compared by when a frame is heard.
class SinkAhead {
public:
    explicit SinkAhead(std::string sink) : sink_(std::move(sink)) {
        thread_ = std::thread([this] { run(); });
    }
    ~SinkAhead() {
        done_ = true;
        thread_.join();
    }
    // The most the sink rendered ahead within `reach` of `at`, as the
    // recording's alignment near `at` takes the earliest frames.
    std::optional<double> mostMsNear(Clock::time_point at, Clock::duration reach) const {
        std::lock_guard lock(mutex_);
        std::optional<double> most;
        for (const auto& [when, ms] : samples_) {
            if (when + reach >= at && when <= at + reach) most = std::max(most.value_or(0), ms);
        }
        return most;
    }

private:
    void run() {
        pa_mainloop* loop = pa_mainloop_new();
        pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "voice bench");
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) >= 0) {
            while (!done_ && PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) {
                if (pa_context_get_state(context) == PA_CONTEXT_READY) ask(context);
                pa_mainloop_iterate(loop, 0, nullptr);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                while (pa_mainloop_iterate(loop, 0, nullptr) > 0) {
                }
            }
        }
        pa_context_unref(context);
        pa_mainloop_free(loop);
    }
    void ask(pa_context* context) {
        auto got = [](pa_context*, const pa_sink_info* info, int eol, void* self) {
            if (eol != 0 || info == nullptr) return;
            auto* me = static_cast<SinkAhead*>(self);
            std::lock_guard lock(me->mutex_);
            me->samples_.emplace_back(Clock::now(), static_cast<double>(info->latency) / 1000);
        };
        if (pa_operation* op =
                pa_context_get_sink_info_by_name(context, sink_.c_str(), got, this)) {
            pa_operation_unref(op);
        }
    }

    std::string sink_;
    std::atomic<bool> done_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::pair<Clock::time_point, double>> samples_;
};

struct Holes {
    int count = 0;
    std::vector<double> atSeconds;
    double speechSeconds = 0;
    std::vector<double> lengthsMs;
};

// The voice is the same in both channels and the probe only in the right:
// speech and its holes are read from the left.
bool loud(const std::vector<int16_t>& s, size_t frame) {
    return std::abs(static_cast<int>(s[frame * 2])) > kLoud;
}

bool zero(const std::vector<int16_t>& s, size_t frame) {
    return s[frame * 2] == 0;
}

Holes findHoles(const std::vector<int16_t>& samples) {
    Holes holes;
    const size_t frames = samples.size() / 2;
    std::vector<size_t> loudFrames;
    for (size_t f = 0; f < frames; ++f) {
        if (loud(samples, f)) loudFrames.push_back(f);
    }
    for (size_t i = 1; i < loudFrames.size(); ++i) {
        const size_t gap = loudFrames[i] - loudFrames[i - 1];
        if (gap < kSpeechGap) holes.speechSeconds += static_cast<double>(gap) / kRate;
    }
    auto loudNear = [&](size_t from, size_t to) {
        auto it = std::lower_bound(loudFrames.begin(), loudFrames.end(), from);
        return it != loudFrames.end() && *it < to;
    };
    for (size_t f = 0; f < frames;) {
        if (!zero(samples, f)) {
            ++f;
            continue;
        }
        size_t end = f;
        while (end < frames && zero(samples, end)) ++end;
        const size_t length = end - f;
        if (length >= kShortestHole && length <= kLongestHole && f > 0 && end < frames &&
            loudNear(f >= kHoleReach ? f - kHoleReach : 0, f) && loudNear(end, end + kHoleReach)) {
            ++holes.count;
            holes.lengthsMs.push_back(static_cast<double>(length) * 1000 / kRate);
            holes.atSeconds.push_back(static_cast<double>(f) / kRate);
        }
        f = end;
    }
    return holes;
}

double quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(q * values.size()))];
}

// The game's voice, with each text it was given kept.
class HeardVoice final : public plat::Voice {
public:
    explicit HeardVoice(plat::Voice& voice) : voice_(voice) {}
    void Speak(const std::string& text, bool wait) override {
        said.push_back(text);
        voice_.Speak(text, wait);
    }
    void Purge() override { voice_.Purge(); }
    void setRate(int rate) override { voice_.setRate(rate); }
    void setVolume(int volume) override { voice_.setVolume(volume); }
    int Count() const override { return voice_.Count(); }
    std::string GetDescription(int index) const override { return voice_.GetDescription(index); }
    void selectVoice(int index) override { voice_.selectVoice(index); }
    int RunningState() const override { return voice_.RunningState(); }

    std::vector<std::string> said;

private:
    plat::Voice& voice_;
};

struct Press {
    Clock::time_point pressed;
    Clock::time_point taken;  // the tick that took the key
    // The output's count of sounds after silence as the key was taken, and
    // when it handed the next one's first frame to the server.
    int onsets = 0;
    Clock::time_point handed;
};

// The frame at which `at` falls in the recording, when it does.
std::optional<size_t> frameAt(const MonitorRecording& recording, Clock::time_point at) {
    double fromStart = ms(at - recording.start());
    if (fromStart < 0) return std::nullopt;
    fromStart = ms(at - recording.startNear(static_cast<size_t>(fromStart * kRate / 1000)));
    if (fromStart < 0) return std::nullopt;
    return static_cast<size_t>(fromStart * kRate / 1000);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s SINK [SPEECH_SECONDS [RECORD_LATENCY_MS]]\n", argv[0]);
        return 2;
    }
    const int speechSeconds = argc > 2 ? std::atoi(argv[2]) : 180;
    const int recordLatencyMs = argc > 3 ? std::atoi(argv[3]) : 5;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Before any thread, as the game does.
    plat::EspeakVoice::startEngine();
    QApplication app(argc, argv);
    auto game = harness::RealSoundGame::create();
    if (game == nullptr) return 1;
    HeardVoice heard(game->voice());
    if (!game->start(heard, game->sound())) return 1;
    Blackjack& form = game->form();

    MonitorRecording recording(argv[1], recordLatencyMs);
    const std::string sinkName = argv[1][0] == '/' ? std::strrchr(argv[1], '/') + 1 : argv[1];
    SinkAhead sinkAhead(sinkName);
    if (!recording.running()) {
        std::fprintf(stderr, "parec did not start\n");
        return 1;
    }

    std::vector<Press> presses;
    bool keyWaiting = false;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (game->gate().held()) return;
        if (keyWaiting && form.flow.keyBuffer.size() == 2) {
            presses.back().taken = Clock::now();
            presses.back().onsets = game->audio().stats().onsets;
            keyWaiting = false;
        }
        plat::HoldGate::Scope event(game->gate());
        form.Engine_Timer();
    });
    tick.start(100);

    auto speaking = [&] { return game->voice().RunningState() != plat::Voice::Done; };
    auto quiet = [&] {
        return form.engine.speechQueue.empty() && !speaking() && game->audio().playing() == 0;
    };
    auto press = [&](int key) {
        presses.push_back({Clock::now(), {}, 0, {}});
        keyWaiting = true;
        plat::HoldGate::Scope event(game->gate());
        form.Form_KeyDown(key, 0);
    };

    // The help pages, page after page, each as the game says it (phrase
    // after phrase from the queue), until the time is up; F1 again once a
    // page has been said turns to the next.
    std::mt19937 phase(7);
    Clock::time_point speechEnds{};
    int helpKeys = 0;
    int hiLoKeys = 0;
    bool pending = false;
    QElapsedTimer quietFor;
    quietFor.start();
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] {
        // The output's own word of when a key's first sound went out: a
        // recording's times are only as good as its sink's, and a null
        // sink takes back and renders again what it ran ahead with.
        if (!presses.empty() && presses.back().taken != Clock::time_point{} &&
            presses.back().handed == Clock::time_point{}) {
            const plat::PulseOutput::Stats now = game->audio().stats();
            if (now.onsets > presses.back().onsets) presses.back().handed = now.lastOnset;
        }
        if (game->gate().held() || pending) return;
        if (!quiet() || keyWaiting) {
            quietFor.restart();
            return;
        }
        const bool helpOver = speechEnds != Clock::time_point{} && Clock::now() >= speechEnds;
        if (helpOver && hiLoKeys == kHiLoKeys) {
            app.quit();
            return;
        }
        // A server's null sink plays nothing for up to 2 s after a stream
        // opens, and the welcome is spoken first.
        if (quietFor.elapsed() < (helpKeys == 0 ? 5000 : kQuietMs)) return;
        pending = true;
        // Each key at any point of the tick's cycle, as a player presses it.
        QTimer::singleShot(static_cast<int>(phase() % 100), Qt::PreciseTimer, [&, helpOver] {
            pending = false;
            if (!helpOver) {
                if (helpKeys++ == 0) {
                    speechEnds = Clock::now() + std::chrono::seconds(speechSeconds);
                    form.flow.helpPage = 1;
                }
                press(vk::F1);
                return;
            }
            ++hiLoKeys;
            // The count's box is shut, so that the key opens it and speaks.
            form.ctl.lstMenu2->Visible = false;
            press(vk::F4);
        });
    });
    step.start(10);

    // Now and then while a page is said, a sound started beside the voice.
    std::vector<int16_t> probe(static_cast<size_t>(kProbeFrames) * 2);
    for (int f = 0; f < kProbeFrames; ++f) {
        probe[static_cast<size_t>(f) * 2 + 1] =
            static_cast<int16_t>(kProbeLevel * std::sin(f * 2 * M_PI * 1000 / kRate));
    }
    std::vector<Clock::time_point> probes;
    std::vector<double> heldAtProbe;
    QTimer prober;
    prober.setTimerType(Qt::PreciseTimer);
    QObject::connect(&prober, &QTimer::timeout, [&] {
        prober.setInterval(1500 + static_cast<int>(phase() % 1500));
        if (speechEnds == Clock::time_point{} || Clock::now() >= speechEnds || !speaking()) {
            return;
        }
        probes.push_back(Clock::now());
        // The server's own word of how long a sound started now waits
        // behind what it holds, as of the output's last write.
        heldAtProbe.push_back(game->audio().stats().heldMs);
        game->audio().play(probe, kRate, 2, {});
    });
    prober.start(2000);

    app.exec();
    tick.stop();
    step.stop();
    prober.stop();
    // The last phrase's end reaches the monitor.
    QThread::msleep(300);
    const plat::PulseOutput::Stats stats = game->audio().stats();
    recording.stop();

    const std::vector<int16_t>& samples = recording.samples();
    const size_t frames = samples.size() / 2;
    const Holes holes = findHoles(samples);
    std::vector<double> beyondTick;
    std::vector<double> keyToSound;
    std::vector<double> heardBeyondTick;
    std::vector<double> tickToHanded;
    for (const Press& p : presses) {
        if (p.taken != Clock::time_point{} && p.handed != Clock::time_point{}) {
            tickToHanded.push_back(ms(p.handed - p.taken));
        }
    }
    for (const Press& p : presses) {
        if (p.taken == Clock::time_point{}) continue;
        const std::optional<size_t> from = frameAt(recording, p.taken);
        if (!from) continue;
        // From a little before, so that a recording timed early shows (a
        // sink renders ahead of what it plays by up to its latency): the
        // silence before each key is longer.
        for (size_t f = *from > kEarly ? *from - kEarly : 0; f < frames; ++f) {
            if (std::abs(static_cast<int>(samples[f * 2])) > kOnset) {
                const double at = static_cast<double>(f) * 1000 / kRate;
                const Clock::time_point zero = recording.startNear(f);
                beyondTick.push_back(at - ms(p.taken - zero));
                keyToSound.push_back(at - ms(p.pressed - zero));
                const auto rendered = zero + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double, std::milli>(at));
                if (const std::optional<double> ahead =
                        sinkAhead.mostMsNear(rendered, std::chrono::seconds(kSettleSeconds))) {
                    heardBeyondTick.push_back(beyondTick.back() + *ahead);
                }
                break;
            }
        }
    }
    // Each probe: the first frame from its start on where the right channel
    // parts from the left.
    std::vector<double> probeToSound;
    for (const Clock::time_point at : probes) {
        const std::optional<size_t> from = frameAt(recording, at);
        if (!from) continue;
        for (size_t f = *from > kEarly ? *from - kEarly : 0; f < frames && f < *from + kRate; ++f) {
            if (std::abs(samples[f * 2 + 1] - samples[f * 2]) > kProbeOnset) {
                probeToSound.push_back((static_cast<double>(f) - static_cast<double>(*from)) *
                                       1000 / kRate);
                break;
            }
        }
    }
    // For a look at the holes: the recording as raw 16-bit stereo, and where each is.
    if (const char* keep = std::getenv("VOICE_BENCH_RECORDING")) {
        if (FILE* file = std::fopen(keep, "wb")) {
            std::fwrite(samples.data(), sizeof(int16_t), samples.size(), file);
            std::fclose(file);
        }
        for (size_t i = 0; i < holes.atSeconds.size(); ++i) {
            std::fprintf(stderr, "hole at %.3f s, %.1f ms\n", holes.atSeconds[i],
                         holes.lengthsMs[i]);
        }
    }
    // What espeak-ng itself makes of the same texts, brought to the
    // output's rate and channels as the game brings it: a pause of its own
    // that ends too sharply counts as a hole, wherever it is played.
    int ownHoles = 0;
    for (const std::string& text : heard.said) {
        const std::vector<int16_t> mono = game->voice().synthesise(text);
        plat::SoundConverter converter(game->voice().sampleRate(), 1);
        std::vector<int16_t> stereo = converter.push(mono.data(), mono.size(), true);
        ownHoles += findHoles(stereo).count;
    }
    const double minutes = holes.speechSeconds / 60;
    std::printf(
        "speech %.1f s, holes %d (%.2f a minute, median %.1f ms, longest %.1f ms; espeak-ng's own "
        "%d); "
        "underruns %d; probe to sound median %.1f p90 %.1f ms (%zu of %zu); "
        "key to sound median %.1f ms, beyond the tick's wait median %.1f p90 %.1f max %.1f ms "
        "(%zu keys), heard beyond it with the sink's lead median %.1f p90 %.1f max %.1f ms (%zu), "
        "to the first frame handed to the server median %.1f p90 %.1f ms; a probe "
        "waited behind median %.1f p90 %.1f ms the server held, up to %d ms "
        "asked; "
        "recording drift %.1f ms\n",
        holes.speechSeconds, holes.count, minutes > 0 ? holes.count / minutes : 0.0,
        quantile(holes.lengthsMs, 0.5), quantile(holes.lengthsMs, 1.0), ownHoles, stats.underruns,
        quantile(probeToSound, 0.5), quantile(probeToSound, 0.9), probeToSound.size(),
        probes.size(), quantile(keyToSound, 0.5), quantile(beyondTick, 0.5),
        quantile(beyondTick, 0.9), quantile(beyondTick, 1.0), beyondTick.size(),
        quantile(heardBeyondTick, 0.5), quantile(heardBeyondTick, 0.9),
        quantile(heardBeyondTick, 1.0), heardBeyondTick.size(), quantile(tickToHanded, 0.5),
        quantile(tickToHanded, 0.9), quantile(heldAtProbe, 0.5), quantile(heldAtProbe, 0.9),
        stats.mostBufferMs, recording.driftMs());
    return 0;
}
