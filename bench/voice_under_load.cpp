// What a listener hears of the voice while the machine is busy: the real game,
// with its real voice, answers keys pressed from silence (the first help
// page, then the Hi-Lo count again and again) while parec records the sound
// server's null sink from its monitor. Reports the holes in the speech (runs
// of exact silence of 0.5 to 12 ms with loud sound on both sides, that cut
// into it) per minute of speech, and how long after the tick that took the
// key its first sound reached the sink. Run by bench/voice_under_load.sh,
// which starts the server and the busy loops:
//
//   pontivar-voice-bench SINK
#include <fcntl.h>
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
#include <cstdio>
#include <cstdlib>
#include <mutex>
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
// A sample this loud is speech; a run of exact zeros this short, with speech
// this near on both sides, is a hole in it when it cuts the sound off or
// brings it back at once: espeak-ng's own silences inside words (as short,
// and more common than holes) fade into and out of it.
constexpr int kLoud = 1000;
constexpr int kCut = 100;
constexpr int kShortestHole = kRate / 2000;  // 0.5 ms
constexpr int kLongestHole = kRate * 12 / 1000;
constexpr int kHoleReach = kRate * 20 / 1000;
// Loud samples closer than this belong to the same stretch of speech.
constexpr int kSpeechGap = kRate / 4;
// The first sample of a phrase above this is its sound reaching the sink.
constexpr int kOnset = 64;
// Keys pressed for the Hi-Lo count after the help page, and the silence
// before each.
constexpr int kHiLoKeys = 10;
constexpr int kQuietMs = 400;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The sink's monitor, read as it comes: every read is stamped, so that a
// frame's time is known from the read that brought it least delayed.
class MonitorRecording {
public:
    explicit MonitorRecording(const std::string& sink) {
        int fds[2];
        if (pipe(fds) != 0) return;
        // A reader held up by the load loses nothing: the pipe holds seconds.
        fcntl(fds[0], F_SETPIPE_SZ, 1 << 20);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string device = sink + ".monitor";
        const char* argv[] = {"parec",          "-d",           device.c_str(), "--raw",
                              "--format=s16le", "--rate=44100", "--channels=2", "--latency-msec=5",
                              nullptr};
        if (posix_spawnp(&pid_, "parec", &actions, nullptr, const_cast<char**>(argv), environ) !=
            0) {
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
            best = std::min(best, (now - span) - first);
            latest = (now - span) - first;
        }
        start_ = first + best;
        driftMs_ = ms(latest - best);
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<int16_t> samples_;
    Clock::time_point start_;
    double driftMs_ = 0;
};

struct Holes {
    int count = 0;
    double speechSeconds = 0;
    std::vector<double> lengthsMs;
};

bool loud(const std::vector<int16_t>& s, size_t frame) {
    return std::abs(static_cast<int>(s[frame * 2])) > kLoud ||
           std::abs(static_cast<int>(s[frame * 2 + 1])) > kLoud;
}

bool zero(const std::vector<int16_t>& s, size_t frame) {
    return s[frame * 2] == 0 && s[frame * 2 + 1] == 0;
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
        const bool cut = f > 0 && end < frames &&
                         (std::abs(static_cast<int>(samples[(f - 1) * 2])) > kCut ||
                          std::abs(static_cast<int>(samples[end * 2])) > kCut);
        if (length >= kShortestHole && length <= kLongestHole && cut &&
            loudNear(f >= kHoleReach ? f - kHoleReach : 0, f) && loudNear(end, end + kHoleReach)) {
            ++holes.count;
            holes.lengthsMs.push_back(static_cast<double>(length) * 1000 / kRate);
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

struct Press {
    Clock::time_point pressed;
    Clock::time_point taken;  // the tick that took the key
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SINK\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Before any thread, as the game does.
    plat::EspeakVoice::startEngine();
    QApplication app(argc, argv);
    auto game = harness::RealSoundGame::create();
    if (game == nullptr) return 1;
    if (!game->start()) return 1;
    Blackjack& form = game->form();

    MonitorRecording recording(argv[1]);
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
            keyWaiting = false;
        }
        plat::HoldGate::Scope event(game->gate());
        form.Engine_Timer();
    });
    tick.start(100);

    auto quiet = [&] {
        return form.engine.speechQueue.empty() &&
               game->voice().RunningState() == plat::Voice::Done && game->audio().playing() == 0;
    };
    // Each key from silence, at any point of the tick's cycle as a player
    // presses it: F1 for the first help page, a minute of speech in one
    // phrase, and then F4 for the Hi-Lo count, a short one, again and again.
    std::mt19937 phase(7);
    int keys = 0;
    bool pending = false;
    QElapsedTimer quietFor;
    quietFor.start();
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] {
        if (game->gate().held() || pending) return;
        if (!quiet() || keyWaiting) {
            quietFor.restart();
            return;
        }
        if (keys == kHiLoKeys + 1) {
            app.quit();
            return;
        }
        // A server's null sink plays nothing for up to 2 s after a stream
        // opens, and the welcome is spoken first.
        if (quietFor.elapsed() < (keys == 0 ? 5000 : kQuietMs)) return;
        pending = true;
        QTimer::singleShot(static_cast<int>(phase() % 100), Qt::PreciseTimer, [&] {
            pending = false;
            const bool help = keys == 0;
            ++keys;
            // The count's box is shut, so that the key opens it and speaks.
            form.ctl.lstMenu2->Visible = false;
            form.flow.helpPage = 1;
            presses.push_back({Clock::now(), {}});
            keyWaiting = true;
            plat::HoldGate::Scope event(game->gate());
            form.Form_KeyDown(help ? vk::F1 : vk::F4, 0);
        });
    });
    step.start(10);
    app.exec();
    tick.stop();
    step.stop();
    // The last phrase's end reaches the monitor.
    QThread::msleep(300);
    const plat::PulseOutput::Stats stats = game->audio().stats();
    recording.stop();

    const std::vector<int16_t>& samples = recording.samples();
    const Holes holes = findHoles(samples);
    std::vector<double> beyondTick;
    std::vector<double> keyToSound;
    const size_t frames = samples.size() / 2;
    for (const Press& p : presses) {
        if (p.taken == Clock::time_point{}) continue;
        const double fromStart = ms(p.taken - recording.start());
        if (fromStart < 0) continue;
        for (size_t f = static_cast<size_t>(fromStart * kRate / 1000); f < frames; ++f) {
            if (std::abs(static_cast<int>(samples[f * 2])) > kOnset) {
                const double at = static_cast<double>(f) * 1000 / kRate;
                beyondTick.push_back(at - fromStart);
                keyToSound.push_back(at - ms(p.pressed - recording.start()));
                break;
            }
        }
    }
    const double minutes = holes.speechSeconds / 60;
    std::printf(
        "speech %.1f s, holes %d (%.1f a minute, median %.1f ms, longest %.1f ms); "
        "key to sound median %.1f ms, beyond the tick's wait median %.1f p90 %.1f max %.1f ms "
        "(%zu keys); underruns %d, gaps %d; the server held up to %d ms; recording drift %.1f ms\n",
        holes.speechSeconds, holes.count, minutes > 0 ? holes.count / minutes : 0.0,
        quantile(holes.lengthsMs, 0.5), quantile(holes.lengthsMs, 1.0), quantile(keyToSound, 0.5),
        quantile(beyondTick, 0.5), quantile(beyondTick, 0.9), quantile(beyondTick, 1.0),
        beyondTick.size(), stats.underruns, stats.gaps, stats.mostBufferMs, recording.driftMs());
    return 0;
}
