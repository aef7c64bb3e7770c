// The sound output against a real sound server: a private PulseAudio server
// with a null sink, started, killed and restarted by scripts/sound_server.sh.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sound/audio_out.h"
#include "platform/sound/mixer.h"
#include "platform/sound/pulse_output.h"

namespace {

bool runUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) QTest::qWait(5);
    return done();
}

// True once the output holds a stream that the server really plays from: a
// null sink plays nothing for up to 2 s after a stream opens.
bool playingStream(const plat::AudioOut& out) {
    if (!runUntil([&] { return out.connected(); }, 2000)) return false;
    QTest::qWait(2500);
    return true;
}

std::vector<int16_t> click(int ms, int rate, int16_t level = 12000) {
    std::vector<int16_t> samples(static_cast<size_t>(rate * ms / 1000));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(i % 2 == 0 ? level : -level);
    }
    return samples;
}

int heardMs(const std::vector<int>& runsMs) {
    int total = 0;
    for (int ms : runsMs) total += ms;
    return total;
}

// What the server plays into one sink, recorded from its monitor.
class Recorder {
public:
    explicit Recorder(std::string file) : file_(std::move(file)) {}
    // From the server clients find, or from `server` when given.
    void start(const QString& sink, const QString& server = {}) {
        std::error_code error;
        std::filesystem::remove(file_, error);  // a recording before it is no sign of this one
        QStringList arguments{"-d",
                              sink + ".monitor",
                              "--raw",
                              "--format=s16le",
                              "--rate=44100",
                              "--channels=2",
                              "--latency-msec=10",
                              QString::fromStdString(file_)};
        if (!server.isEmpty()) arguments.prepend("--server=" + server);
        process_.start("parec", arguments);
    }
    // True once parec is running and the server sends it the sink's sound:
    // its stream starts some time after the process does, longer on a busy
    // machine, and what plays meanwhile is not recorded.
    bool started() {
        if (!process_.waitForStarted()) return false;
        QElapsedTimer waited;
        waited.start();
        while (recordedMs() == 0) {
            if (waited.elapsed() > 10000) return false;
            QTest::qWait(5);
        }
        recording_.start();
        return true;
    }
    // The lengths of the runs of sound in the recording, in milliseconds; a
    // sample counts as sound above `loud`.
    std::vector<int> stop(int loud) {
        const std::vector<int16_t> samples = stopSamples();
        std::vector<int> runsMs;
        size_t run = 0;
        for (size_t f = 0; f <= samples.size(); ++f) {
            if (f < samples.size() && std::abs(static_cast<int>(samples[f])) > loud) {
                ++run;
            } else if (run > 0) {
                runsMs.push_back(static_cast<int>(run * 1000 / 44100));
                run = 0;
            }
        }
        return runsMs;
    }
    // The recording's left channel.
    std::vector<int16_t> stopSamples() {
        // Not before parec has written what the server sent it until now: on
        // a busy machine it runs behind, and what it has yet to take is lost.
        QElapsedTimer waited;
        waited.start();
        while (recording_.isValid() && recordedMs() < recording_.elapsed() - 100 &&
               waited.elapsed() < 5000) {
            QTest::qWait(10);
        }
        process_.terminate();
        process_.waitForFinished(3000);
        QFile raw(QString::fromStdString(file_));
        if (!raw.open(QIODevice::ReadOnly)) return {};
        const QByteArray bytes = raw.readAll();
        const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
        std::vector<int16_t> left(static_cast<size_t>(bytes.size()) / 4);
        for (size_t f = 0; f < left.size(); ++f) left[f] = samples[f * 2];
        return left;
    }

private:
    qint64 recordedMs() const {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(file_, error);
        return error ? 0 : static_cast<qint64>(bytes / 4 * 1000 / 44100);
    }

    std::string file_;
    QProcess process_;
    QElapsedTimer recording_;  // since the server first sent it sound
};

class SoundServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Clients find the server through these, whether it is up or not.
        setenv("PULSE_SERVER", ("unix:" + path("server/run/native")).c_str(), 1);
        setenv("PULSE_CLIENTCONFIG", path("server/client.conf").c_str(), 1);
    }
    void TearDown() override { server("stop"); }

    std::string path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    int server(const std::string& command) {
        // Started for this process, the server ends with it however it ends:
        // a test killed or timed out leaves no server behind.
        const std::string owner = command == "start" ? " " + std::to_string(getpid()) : "";
        // PulseAudio's by default; PipeWire's for the run against it.
        const char* script = std::getenv("PONTIVAR_SOUND_SERVER_SCRIPT");
        const std::string line = std::string(script != nullptr ? script : PONTIVAR_SOUND_SERVER) +
                                 " " + command + " " + path("server") + owner + " >/dev/null";
        return WEXITSTATUS(std::system(line.c_str()));
    }
    // Sends a signal to the server: SIGSTOP holds it as a hung server would.
    void signalServer(const char* signal) {
        QFile pid(QString::fromStdString(path("server/server.pid")));
        ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
        const std::string line =
            std::string("kill -") + signal + " " + pid.readAll().trimmed().toStdString();
        ASSERT_EQ(std::system(line.c_str()), 0);
    }
    void suspendSink(bool suspended, const QString& sink = "out") {
        pactl({"suspend-sink", sink, suspended ? "1" : "0"});
    }
    // Runs pactl against the server; what it printed.
    QByteArray pactl(const QStringList& arguments) {
        QProcess pactl;
        pactl.start("pactl", arguments);
        EXPECT_TRUE(pactl.waitForFinished(5000));
        EXPECT_EQ(pactl.exitCode(), 0) << arguments.join(' ').toStdString();
        return pactl.readAllStandardOutput();
    }
    void killServer() {
        QFile pid(QString::fromStdString(path("server/server.pid")));
        ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
        ASSERT_EQ(std::system(("kill -9 " + pid.readAll().trimmed().toStdString()).c_str()), 0);
    }
    int streamsOnServer() {
        QProcess pactl;
        pactl.start("pactl", {"list", "short", "sink-inputs"});
        pactl.waitForFinished(5000);
        return static_cast<int>(pactl.readAllStandardOutput().count('\n'));
    }
    // Plays a sound and waits for its end; how long that took.
    qint64 playAndWait(plat::AudioOut& out, std::vector<int16_t> samples, int rate) {
        bool ended = false;
        QElapsedTimer clock;
        clock.start();
        out.play(std::move(samples), rate, 1, [&] { ended = true; });
        runUntil([&] { return ended; }, 10000);
        return ended ? clock.elapsed() : -1;
    }

    // Records what the server plays into the sink "out" until
    // stopRecording(): the lengths of the runs of sound in it.
    void startRecording() {
        recorder.start("out");
        ASSERT_TRUE(recorder.started());
    }
    std::vector<int> stopRecording(int loud = 1000) {
        QTest::qWait(300);
        return recorder.stop(loud);
    }

    QTemporaryDir dir;
    plat::HoldGate gate;
    Recorder recorder{path("recorded.raw")};
};

TEST_F(SoundServerTest, OneStreamCarriesEverySoundAndEachClickReachesTheServerWhole) {
    ASSERT_EQ(server("start"), 0);
    plat::AudioOut out{gate};
    ASSERT_TRUE(playingStream(out));

    startRecording();
    const int underrunsBefore = out.stats().underruns;
    constexpr int kClicks = 12;
    for (int i = 0; i < kClicks; ++i) {
        const int underrunsBeforeClick = out.stats().underruns;
        const qint64 ms = playAndWait(out, click(50, 44100), 44100);
        // Until the server's next report, a stream that ran dry is taken to
        // have played on.
        if (out.stats().underruns == underrunsBeforeClick) {
            EXPECT_GE(ms, 50 - 5) << "click " << i << " ended before it was played";
        }
        EXPECT_LT(ms, 50 + 150) << "click " << i;
        QTest::qWait(60);
    }
    EXPECT_EQ(out.stats().connects, 1);
    EXPECT_EQ(streamsOnServer(), 1) << "a stream per sound";
    const std::vector<int> runsMs = stopRecording();

    // A gap the server played when it ran dry (a machine too busy to feed
    // it) would cut a click in the recording; that is no fault of the mixer.
    if (out.stats().underruns > underrunsBefore) {
        GTEST_SKIP() << "the server ran dry while the clicks played: "
                     << out.stats().underruns - underrunsBefore << " times";
    }

    // Every click, start to end, in the recording: runs of sound 50 ms long.
    ASSERT_EQ(runsMs.size(), static_cast<size_t>(kClicks));
    for (int ms : runsMs) EXPECT_NEAR(ms, 50, 2);
}

TEST_F(SoundServerTest, RestsWhileNothingPlaysAndASoundAfterTheRestGoesOutAtOnceAndWhole) {
    ASSERT_EQ(server("start"), 0);
    plat::AudioOut out{gate};
    ASSERT_TRUE(playingStream(out));
    startRecording();
    const int underrunsBefore = out.stats().underruns;
    std::vector<qint64> lengthsMs;
    std::vector<double> onsetsMs;
    for (int i = 0; i < 3; ++i) {
        QTest::qWait(100);
        const plat::PulseOutput::Stats before = out.stats();
        QTest::qWait(600);
        const plat::PulseOutput::Stats rested = out.stats();
        EXPECT_EQ(rested.framesWritten, before.framesWritten) << "silence written at rest";
        // Only for the stream's timing updates, which thin out from one in
        // 10 ms after a sound to one in 1.5 s (writing wakes it 300 times).
        EXPECT_LE(rested.wakeups - before.wakeups, 20) << "the output's thread woke at rest";

        const auto start = std::chrono::steady_clock::now();
        lengthsMs.push_back(playAndWait(out, click(50, 44100), 44100));
        onsetsMs.push_back(
            std::chrono::duration<double, std::milli>(out.stats().lastOnset - start).count());
    }
    EXPECT_EQ(out.stats().stalls, 0) << "a server at rest taken for one that stopped playing";
    for (size_t i = 0; i < lengthsMs.size(); ++i) {
        SCOPED_TRACE(i);
        // Left to sleep, the thread would wait for the server's next word,
        // which comes a second or more apart at rest; a busy machine is
        // late to wake it by some tens of milliseconds.
        EXPECT_LT(onsetsMs[i], 250) << "a sound after the rest waited to be handed on";
        EXPECT_GE(lengthsMs[i], 50 - 5) << "ended before it was played";
        EXPECT_LT(lengthsMs[i], 50 + 100);
    }
    const std::vector<int> runsMs = stopRecording();
    if (out.stats().underruns > underrunsBefore) {
        GTEST_SKIP() << "the server ran dry while the clicks played";
    }
    // The stream ran out at each rest: none of a click's start is lost when
    // it starts again.
    ASSERT_EQ(runsMs.size(), 3u);
    for (int ms : runsMs) EXPECT_NEAR(ms, 50, 2);
}

TEST_F(SoundServerTest, KeepsThePaceWithoutTheServerAndFindsItAgainWithinTwoSeconds) {
    ASSERT_EQ(server("start"), 0);
    plat::AudioOut out{gate};
    ASSERT_TRUE(runUntil([&] { return out.connected(); }, 2000));

    // A sound under way when the server goes still ends.
    bool ended = false;
    out.play(click(300, 22050), 22050, 1, [&] { ended = true; });
    QTest::qWait(50);
    killServer();
    EXPECT_TRUE(runUntil([&] { return !out.connected(); }, 1000));
    EXPECT_TRUE(runUntil([&] { return ended; }, 3000));

    // Gone for longer than a client library waits.
    QTest::qWait(3500);
    const qint64 silentMs = playAndWait(out, click(200, 22050), 22050);
    EXPECT_GE(silentMs, 200 - 5);
    EXPECT_LT(silentMs, 200 + 100);

    ASSERT_EQ(server("start"), 0);
    QElapsedTimer back;
    back.start();
    EXPECT_TRUE(runUntil([&] { return out.connected(); }, 2000));
    EXPECT_LT(back.elapsed(), 2000);
    EXPECT_EQ(out.stats().connects, 2);
    EXPECT_EQ(out.stats().losses, 1);
}

TEST_F(SoundServerTest, AServerMissingAtStartIsFoundWhenItComes) {
    plat::AudioOut out{gate};
    QTest::qWait(300);
    EXPECT_FALSE(out.connected());
    const qint64 silentMs = playAndWait(out, click(100, 44100), 44100);
    EXPECT_GE(silentMs, 100 - 5);
    EXPECT_LT(silentMs, 100 + 100);

    // At rest the clock stops: the thread wakes only to look for the server.
    QTest::qWait(50);
    const int64_t wakeupsBefore = out.stats().wakeups;
    QTest::qWait(1000);
    EXPECT_LE(out.stats().wakeups - wakeupsBefore, 2);

    ASSERT_EQ(server("start"), 0);
    EXPECT_TRUE(runUntil([&] { return out.connected(); }, 2000));
    EXPECT_EQ(streamsOnServer(), 1);
}

TEST_F(SoundServerTest, ASoundAfterARestLooksForTheServerAtOnce) {
    plat::AudioOut out{gate};
    QTest::qWait(300);
    ASSERT_FALSE(out.connected());
    ASSERT_EQ(server("start"), 0);
    // Sooner than the thread would look again by itself.
    bool ended = false;
    QElapsedTimer clock;
    clock.start();
    out.play(click(300, 44100), 44100, 1, [&] { ended = true; });
    EXPECT_TRUE(runUntil([&] { return out.connected(); }, 2000));
    EXPECT_LT(clock.elapsed(), 250) << "the sound played in silence past a server that was there";
    EXPECT_TRUE(runUntil([&] { return ended; }, 3000));
    EXPECT_GE(clock.elapsed(), 300 - 5);
}

// A server that keeps the stream but plays nothing of it (its sink suspended,
// or the server itself hung) holds no sound much past its length: the sounds
// go on at the output's own pace, and are heard again once it plays.
TEST_F(SoundServerTest, AServerThatStopsPlayingNeverHoldsTheSounds) {
    ASSERT_EQ(server("start"), 0);
    plat::AudioOut out{gate};
    ASSERT_TRUE(playingStream(out));
    // A phrase that waited on the server would not end while it stays
    // stopped; one that goes on without it ends near its length, later only
    // by what a busy machine adds.
    constexpr int kPhraseMs = 1600;
    const struct {
        const char* name;
        std::function<void()> stop;
        std::function<void()> resume;
    } cases[] = {
        {"a suspended sink", [&] { suspendSink(true); }, [&] { suspendSink(false); }},
        {"a hung server", [&] { signalServer("STOP"); }, [&] { signalServer("CONT"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stopped under a phrase, then a phrase while it stays stopped.
        bool ended = false;
        QElapsedTimer clock;
        clock.start();
        out.play(click(kPhraseMs, 44100), 44100, 1, [&] { ended = true; });
        QTest::qWait(200);
        c.stop();
        EXPECT_TRUE(runUntil([&] { return ended; }, 5000));
        EXPECT_GE(clock.elapsed(), kPhraseMs - 5);
        EXPECT_LT(clock.elapsed(), kPhraseMs * 2) << "the phrase waited on the stopped server";
        const qint64 whileStopped = playAndWait(out, click(kPhraseMs, 44100), 44100);
        EXPECT_GE(whileStopped, kPhraseMs - 5);
        EXPECT_LT(whileStopped, kPhraseMs * 2);
        // A burst of effects plays one after the other, not all at once later.
        int effectsEnded = 0;
        for (int i = 0; i < 5; ++i) {
            out.play(click(100, 44100), 44100, 1, [&] { ++effectsEnded; });
            QTest::qWait(100);
        }
        EXPECT_TRUE(runUntil([&] { return effectsEnded == 5; }, 400));
        EXPECT_GE(out.stats().stalls, 1);

        c.resume();
        QTest::qWait(300);
        startRecording();
        const plat::PulseOutput::Stats before = out.stats();
        const qint64 back = playAndWait(out, click(300, 44100), 44100);
        EXPECT_GE(back, 300 - 5);
        const std::vector<int> runsMs = stopRecording();
        EXPECT_EQ(out.stats().stalls, before.stalls)
            << "still taken for a server that plays nothing";
        int heardMs = 0;
        for (int ms : runsMs) heardMs += ms;
        EXPECT_GT(heardMs, 0) << "not heard once the server played again";
        // A server that ran dry on a busy machine may have played a gap in
        // it, and lost some of it as it started again.
        if (out.stats().underruns == before.underruns) {
            EXPECT_NEAR(heardMs, 300, 25) << ::testing::PrintToString(runsMs);
            EXPECT_EQ(runsMs.size(), 1u) << ::testing::PrintToString(runsMs);
        }
    }
    EXPECT_EQ(out.stats().connects, 1) << "the stream is kept through both";
}

// Looking for a server that does not answer (it is hung) holds no sound.
TEST_F(SoundServerTest, ASoundPlaysItsLengthWhileTheServerDoesNotAnswer) {
    ASSERT_EQ(server("start"), 0);
    signalServer("STOP");
    plat::AudioOut out{gate};
    QTest::qWait(50);
    const qint64 first = playAndWait(out, click(1000, 44100), 44100);
    const qint64 second = playAndWait(out, click(1000, 44100), 44100);
    signalServer("CONT");
    // Each try lasts up to two seconds, and the first begins with the sound.
    for (const qint64 ms : {first, second}) {
        EXPECT_GE(ms, 1000 - 5);
        EXPECT_LT(ms, 1000 + 1000) << "the clock stood still while the server was tried";
    }
}

// A phrase made as it is spoken may run behind the output for a moment; an
// effect that plays meanwhile is never cut for it.
TEST_F(SoundServerTest, AnEffectNeverWaitsOnAPhraseThatRunsBehind) {
    ASSERT_EQ(server("start"), 0);
    plat::AudioOut out{gate};
    ASSERT_TRUE(playingStream(out));
    startRecording();
    // A quiet phrase that comes 20 ms at a time, 30 ms apart (so it keeps
    // running dry), and a loud click every 150 ms beside it.
    std::vector<int16_t> piece(44100 * 20 / 1000);
    for (size_t i = 0; i < piece.size(); ++i) piece[i] = i % 2 == 0 ? 3000 : -3000;
    bool phraseEnded = false;
    const int phrase = out.open(44100, 1, [&] { phraseEnded = true; });
    constexpr int kClicks = 6;
    // How late this thread woke, as the output's may: a machine that holds
    // threads past what the server holds.
    qint64 mostLateMs = 0;
    for (int step = 0; step < kClicks * 5; ++step) {
        out.feed(phrase, piece.data(), piece.size());
        if (step % 5 == 1) out.play(click(50, 44100), 44100, 1, {});
        QElapsedTimer wait;
        wait.start();
        QTest::qWait(30);
        mostLateMs = std::max(mostLateMs, wait.elapsed() - 30);
    }
    out.close(phrase);
    EXPECT_TRUE(runUntil([&] { return phraseEnded; }, 3000));
    // The clicks alone stand out of the phrase: a click alone is 12000, a
    // click with the phrase 9000 or 15000, the phrase alone 3000.
    const std::vector<int> clicksMs = stopRecording(6000);
    // The phrase runs dry between the clicks, by its own making; a click
    // goes out whole as soon as it comes, the phrase paused beside it. Only
    // a machine that holds the output's thread longer than the server holds
    // may cut one.
    EXPECT_GE(clicksMs.size(), static_cast<size_t>(kClicks)) << "a click was not heard";
    if (mostLateMs < plat::BufferTarget::kStartMs / 2) {
        ASSERT_EQ(clicksMs.size(), static_cast<size_t>(kClicks)) << "a click was cut in two";
        for (int ms : clicksMs) EXPECT_NEAR(ms, 50, 2);
    }
}

TEST_F(SoundServerTest, StoppingAndClosingWithSoundsInFlightIsClean) {
    ASSERT_EQ(server("start"), 0);
    // Outlives every output here: an end reported after its output has gone
    // is counted, not written into what was freed.
    int ended = 0;
    const auto countEnd = [&ended] { ++ended; };

    {
        SCOPED_TRACE("stopping every sound");
        plat::AudioOut out{gate};
        ASSERT_TRUE(playingStream(out));
        for (int i = 0; i < 4; ++i) out.play(click(400, 22050), 22050, 1, countEnd);
        QTimer::singleShot(30, &out, [&out] { out.stopAll(); });
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(out.holdUntil([&] { return ended == 4; }, 3000));
        EXPECT_LT(clock.elapsed(), 300) << "a hold went on waiting for sounds that were stopped";
        QTest::qWait(100);
        const int64_t written = out.stats().framesWritten;
        QTest::qWait(500);  // past where the sounds would have ended
        EXPECT_EQ(out.stats().framesWritten, written) << "the stopped sounds played on";
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(out.playing(), 0);
        // The output itself goes on as before.
        const qint64 ms = playAndWait(out, click(50, 22050), 22050);
        EXPECT_GE(ms, 50 - 5);
        EXPECT_LT(ms, 50 + 150);
    }

    {
        SCOPED_TRACE("closing with ends not yet reported");
        auto out = std::make_unique<plat::AudioOut>(gate);
        ASSERT_TRUE(playingStream(*out));
        // Sounds that end while the event loop is kept waiting are reported
        // at its next turn...
        ended = 0;
        for (int i = 0; i < 2; ++i) out->play(click(40, 22050), 22050, 1, countEnd);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        QCoreApplication::processEvents();
        ASSERT_EQ(ended, 2) << "the sounds did not end in time to test their news";
        // ...unless the output has gone by then, taking along those still
        // playing.
        ended = 0;
        for (int i = 0; i < 2; ++i) out->play(click(40, 22050), 22050, 1, countEnd);
        for (int i = 0; i < 2; ++i) out->play(click(400, 22050), 22050, 1, countEnd);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        out.reset();
        QTest::qWait(500);
        EXPECT_EQ(ended, 0);
    }

    {
        SCOPED_TRACE("closing as the server goes");
        ended = 0;
        {
            plat::AudioOut out{gate};
            ASSERT_TRUE(runUntil([&] { return out.connected(); }, 2000));
            for (int i = 0; i < 4; ++i) out.play(click(400, 22050), 22050, 1, countEnd);
            QTest::qWait(30);
            killServer();
        }
        // Left alone, the output would have played them out in silence.
        QTest::qWait(600);
        EXPECT_EQ(ended, 0);
    }
}

// The desktop moves the stream to another output (a headset plugged in, the
// output changed in its sound settings, a sink removed): the sound goes on
// there within a few hundred milliseconds, whether the sink it left played
// or was suspended, and nothing of it is heard twice.
TEST_F(SoundServerTest, AStreamMovedToAnotherSinkPlaysOnThere) {
    ASSERT_EQ(server("start"), 0);
    pactl({"load-module", "module-null-sink", "sink_name=other", "rate=44100"});
    plat::AudioOut out{gate};
    ASSERT_TRUE(playingStream(out));
    const QString stream = QString(pactl({"list", "short", "sink-inputs"})).section('\t', 0, 0);
    ASSERT_FALSE(stream.isEmpty());
    // Each sink plays a silent stream of its own, as a desktop's often do: a
    // null sink with none renders two seconds ahead, and takes that long to
    // play from a stream moved to it.
    QProcess keepers[2];
    for (int i = 0; i < 2; ++i) {
        keepers[i].setStandardInputFile("/dev/zero");
        keepers[i].start("pacat",
                         {"-p", "-d", i == 0 ? "out" : "other", "--raw", "--latency-msec=20"});
        ASSERT_TRUE(keepers[i].waitForStarted());
    }
    QTest::qWait(2500);
    constexpr int kPhraseMs = 1600;
    constexpr int kMoveAtMs = 500;
    const struct {
        const char* name;
        QString from;
        QString to;
        bool suspended;
    } cases[] = {
        {"off a suspended sink", "out", "other", true},
        {"off a sink that plays", "other", "out", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder left(path("left.raw"));
        Recorder reached(path("reached.raw"));
        left.start(c.from);
        reached.start(c.to);
        ASSERT_TRUE(left.started() && reached.started());
        QTest::qWait(500);
        if (c.suspended) suspendSink(true, c.from);
        bool ended = false;
        QElapsedTimer clock;
        clock.start();
        out.play(click(kPhraseMs, 44100), 44100, 1, [&] { ended = true; });
        QTest::qWait(kMoveAtMs);
        pactl({"move-sink-input", stream, c.to});
        const qint64 movedAt = clock.elapsed();
        EXPECT_TRUE(runUntil([&] { return ended; }, 5000));
        EXPECT_LT(clock.elapsed(), kPhraseMs * 5 / 4) << "the phrase waited on the move";
        QTest::qWait(300);
        const std::vector<int> onLeft = left.stop(1000);
        const std::vector<int> onReached = reached.stop(1000);
        if (c.suspended) suspendSink(false, c.from);
        EXPECT_GE(heardMs(onReached), kPhraseMs - movedAt - 300)
            << "the rest of the phrase was not heard on the sink it was moved to: "
            << ::testing::PrintToString(onReached);
        EXPECT_LE(heardMs(onLeft) + heardMs(onReached), kPhraseMs + 25)
            << "heard twice: " << ::testing::PrintToString(onLeft) << " then "
            << ::testing::PrintToString(onReached);
        EXPECT_EQ(out.stats().connects, 1) << "the stream is kept through the move";
    }
    for (QProcess& keeper : keepers) {
        keeper.terminate();
        keeper.waitForFinished(3000);
    }
}

// The game's process held still (stopped, or on a machine too busy to run
// it) while the server plays on: the server runs dry meanwhile, which is no
// sign of a server that stopped playing: the sound goes on into the stream
// from where it was, none of it handed to the output's clock unheard. A
// process of its own plays the sound, so that the whole of it can be stopped.
TEST_F(SoundServerTest, AGameHeldStillFindsTheServerPlayingWhenItGoesOn) {
    ASSERT_EQ(server("start"), 0);
    startRecording();
    QProcess player;
    // After the null sink's first two seconds, in which it plays from no one.
    player.start(PONTIVAR_TONE_PLAYER, {"1500", "2000"});
    ASSERT_TRUE(player.waitForStarted());
    ASSERT_TRUE(runUntil([&] { return player.canReadLine(); }, 5000));
    ASSERT_EQ(player.readLine().trimmed(), "playing");
    QTest::qWait(400);
    ASSERT_EQ(kill(static_cast<pid_t>(player.processId()), SIGSTOP), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(kill(static_cast<pid_t>(player.processId()), SIGCONT), 0);
    ASSERT_TRUE(player.waitForFinished(10000));
    EXPECT_EQ(player.exitCode(), 0);
    std::istringstream figures(player.readAllStandardOutput().toStdString());
    std::string word;
    int stalls = -1;
    int underruns = -1;
    figures >> word >> stalls >> word >> underruns;
    EXPECT_EQ(stalls, 0) << "a server that played on taken for one that stopped";
    const std::vector<int> runsMs = stopRecording();
    ASSERT_GE(runsMs.size(), 2u) << "the server never ran dry: the process was not held";
    // Each time the server starts again after running dry (a busy machine may
    // make it run dry more than once, and two dry spells close together
    // record as one gap), up to 10 ms go missing from what its sink's monitor
    // records; a stall lost as much again on top.
    const int restarts = std::max(static_cast<int>(runsMs.size()) - 1, underruns);
    EXPECT_LE(heardMs(runsMs), 1500 + 2);
    EXPECT_GE(heardMs(runsMs), 1500 - 12 * restarts) << ::testing::PrintToString(runsMs);
}

// A server that has only just come up: its sink plays from a new stream only
// after a second or so, and the first phrase is heard from its start all the
// same, not taken for one that plays nothing and left to the output's clock.
TEST_F(SoundServerTest, TheFirstPhraseOnASinkJustComeUpIsHeardWhole) {
    ASSERT_EQ(server("start"), 0);
    QElapsedTimer up;
    up.start();
    recorder.start("out");
    ASSERT_TRUE(recorder.started());
    plat::AudioOut out{gate};
    ASSERT_TRUE(runUntil([&] { return out.connected(); }, 2000));
    // As the game's first phrase is, with the server started less than a
    // second before the game: the null sink plays from it a second later.
    QTest::qWait(static_cast<int>(std::max<qint64>(0, 900 - up.elapsed())));
    const qint64 ms = playAndWait(out, click(1000, 44100), 44100);
    const std::vector<int> runsMs = stopRecording();
    EXPECT_EQ(out.stats().stalls, 0);
    EXPECT_GE(ms, 1000 - 5);
    EXPECT_NEAR(heardMs(runsMs), 1000, 25) << ::testing::PrintToString(runsMs);
}

// A card's click as the game's is made: 70 ms of noise whose energy is all in
// its first 20 ms, so that a click that loses its start loses itself.
std::vector<int16_t> cardClick() {
    std::vector<int16_t> samples(44100 * 70 / 1000);
    uint32_t seed = 0xCA4D0001;
    for (size_t i = 0; i < samples.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<double>(seed >> 8) / (1u << 24) * 2 - 1;
        samples[i] = static_cast<int16_t>(19000 * noise * std::exp(-static_cast<double>(i) / 441));
    }
    return samples;
}

struct Found {
    size_t at = 0;
    double correlation = 0;  // normalised: 1 where the recording holds the click as it is
    double level = 0;        // the click's level in the recording against its own
};

// Each place where `recording` holds `sound` (which stands out of what plays
// around it above `loud`): its best normalised correlation with the sound
// among the starts that would put one of the sound's loud samples there.
std::vector<Found> find(const std::vector<int16_t>& recording, const std::vector<int16_t>& sound,
                        int loud) {
    double soundEnergy = 0;
    for (int16_t s : sound) soundEnergy += static_cast<double>(s) * s;
    std::vector<Found> found;
    size_t next = 0;
    while (next < recording.size()) {
        auto loudAt = std::find_if(recording.begin() + static_cast<std::ptrdiff_t>(next),
                                   recording.end(), [&](int16_t s) { return std::abs(s) > loud; });
        if (loudAt == recording.end()) break;
        const size_t first = static_cast<size_t>(loudAt - recording.begin());
        Found best;
        for (size_t start = first > sound.size() ? first - sound.size() : 0;
             start <= first && start + sound.size() <= recording.size(); ++start) {
            double cross = 0;
            double energy = 0;
            for (size_t i = 0; i < sound.size(); ++i) {
                cross += static_cast<double>(recording[start + i]) * sound[i];
                energy += static_cast<double>(recording[start + i]) * recording[start + i];
            }
            const double correlation = energy > 0 ? cross / std::sqrt(energy * soundEnergy) : 0;
            if (correlation > best.correlation) best = {start, correlation, cross / soundEnergy};
        }
        found.push_back(best);
        next = std::max(first, best.at) + sound.size();
    }
    return found;
}

// What a deal plays, in the game's order and with its pauses: the words
// before a card (made piece by piece, as the voice makes them), the game's
// rest until its next tick, the card's click waited for, then the card's
// words. A click after any rest is heard whole, at its own level, before the
// words that follow it: the first as the server comes up during the rest
// before it (the output finds it through a link made then), the others on a
// server that plays.
TEST_F(SoundServerTest, EveryCardsClickIsHeardWholeBeforeItsWords) {
    const std::string link = path("link");
    setenv("PULSE_SERVER", ("unix:" + link).c_str(), 1);
    ASSERT_EQ(server("start"), 0);
    plat::AudioOut out{gate};
    const int underrunsBefore = out.stats().underruns;
    recorder.start("out", QString::fromStdString("unix:" + path("server/run/native")));
    ASSERT_TRUE(recorder.started());

    // Words: a quiet tone that never reaches the click's level.
    auto say = [&](int ms) {
        std::vector<int16_t> piece(22050 / 50);  // 20 ms
        for (size_t i = 0; i < piece.size(); ++i) {
            piece[i] = static_cast<int16_t>(5000 * std::sin(0.08 * static_cast<double>(i)));
        }
        bool ended = false;
        const int phrase = out.open(22050, 1, [&] { ended = true; });
        for (int at = 0; at < ms; at += 20) {
            out.feed(phrase, piece.data(), piece.size());
            QTest::qWait(1);
        }
        out.close(phrase);
        runUntil([&] { return ended; }, 5000);
    };
    const std::vector<int16_t> clickSound = cardClick();
    auto click = [&] {
        bool ended = false;
        out.play(clickSound, 44100, 1, [&] { ended = true; });
        out.holdUntil([&] { return ended; }, 3000);
    };

    say(300);
    ASSERT_FALSE(out.connected());
    std::filesystem::create_symlink(path("server/run/native"), link);
    QTest::qWait(100);
    click();
    EXPECT_TRUE(out.connected());
    say(300);
    // On a server that plays (a sink just come up plays from a stream only
    // after a second or two).
    QTest::qWait(2000);
    const int kRestsMs[] = {0, 30, 100, 400, 1200};
    for (const int restMs : kRestsMs) {
        say(300);
        QTest::qWait(restMs);
        click();
        say(300);
    }
    QTest::qWait(300);
    const std::vector<int16_t> recording = recorder.stopSamples();
    const std::vector<Found> clicks = find(recording, clickSound, 8000);
    std::string heard;
    for (const Found& found : clicks) {
        heard +=
            " (" + std::to_string(found.correlation) + ", " + std::to_string(found.level) + ")";
    }
    // Whole, and nothing else in it: the words came only once it was heard out.
    const auto whole = std::count_if(clicks.begin(), clicks.end(), [](const Found& found) {
        return found.correlation > 0.95 && std::abs(found.level - 1.0) < 0.1;
    });
    // A machine too busy to feed the server lets it run dry now and then,
    // which cuts what it was playing: no fault of the output's, and at most
    // a click each time.
    const int dry = out.stats().underruns - underrunsBefore;
    const auto dealt = static_cast<std::ptrdiff_t>(std::size(kRestsMs)) + 1;
    EXPECT_GE(whole, dealt - dry) << "clicks lost or cut short; found (correlation, level):"
                                  << heard << "; the server ran dry " << dry << " times";
    if (dry == 0) {
        EXPECT_EQ(static_cast<std::ptrdiff_t>(clicks.size()), dealt) << "a click cut in two";
    }
}

}  // namespace

TEST_F(SoundServerTest, AnOutputHeldUpAsksTheServerToHoldMore) {
    ASSERT_EQ(server("start"), 0);
    plat::Mixer mixer;
    bool heldUp = false;
    // The output's thread held up once, as a busy machine holds it, while a
    // long sound plays on: longer than the server holds at first.
    plat::PulseOutput out(mixer, [&] {
        if (!std::exchange(heldUp, true))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    ASSERT_TRUE(runUntil([&] { return out.connected(); }, 2000));
    QTest::qWait(2500);
    auto add = [&](int ms) {
        const int id = mixer.add();
        // Stereo frames: twice the samples of a mono click.
        mixer.append(id, click(ms, 2 * 44100));
        mixer.seal(id);
        return id;
    };
    const int longSound = add(1000);
    const int shortSound = add(50);
    out.wake();
    std::vector<int> ended;
    EXPECT_TRUE(runUntil(
        [&] {
            for (int id : mixer.takeFinished()) ended.push_back(id);
            return ended.size() == 2;
        },
        5000));
    EXPECT_EQ(ended, (std::vector<int>{shortSound, longSound}));
    EXPECT_GT(out.stats().mostBufferMs, plat::BufferTarget::kStartMs)
        << "the server was left to hold what it held when the thread came too late";
}
