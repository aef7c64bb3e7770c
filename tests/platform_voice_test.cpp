/*
 * Tests of the platform sound layer. AudioOut plays PCM buffers and fed streams side by side,
 * reports each end through a callback run from the Qt event loop, and can hold the caller until a
 * condition or a time-out. EspeakVoice synthesises text with espeak-ng and queues phrases onto an
 * AudioOut. WavSoundPlayer and readSoundFile read files through libsndfile as 16-bit PCM. The
 * timings come from QElapsedTimer around actions and event-loop waits, with tight lower bounds and
 * loose upper ones. Every fixture declares its HoldGate, then the AudioOut built on it, then
 * whatever plays through it, so they are destroyed in the reverse order.
 */
#include <espeak-ng/speak_lib.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/audio_out.h"
#include "platform/sound/espeak_voice.h"
#include "platform/sound/leading_silence.h"
#include "platform/sound/wav_sound_player.h"

namespace {

// Without a sound card, as in CI, sounds take their length in silence; a real
// one adds its latency, a busy machine its delays. The loose upper bounds only
// catch a sound that never ends; how long a sound lasts against another is
// told by which of the two ends first, as the output counts both in its frames.
constexpr qint64 kEarlyMs = 15;
// This only lets a sound that never ends fail in bounded time; it measures nothing.
constexpr qint64 kLateMs = 1500;
// The rate the output plays at: a sound at it is played as it is.
constexpr int kOutputRate = 44100;

// Runs the event loop until `done` (or `limitMs`); the time it took.
qint64 runUntil(const std::function<bool()>& done, int limitMs = 10000) {
    // qWait runs the event loop, so end callbacks fire while the loop polls. The time is returned
    // even when limitMs runs out, so callers check their own flags.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) QTest::qWait(2);
    return clock.elapsed();
}

// The measured time includes any event loop that the action runs inside itself.
qint64 timeOf(const std::function<void()>& action) {
    QElapsedTimer clock;
    clock.start();
    action();
    return clock.elapsed();
}

std::vector<int16_t> tone(size_t samples) {
    std::vector<int16_t> out(samples);
    // A sawtooth that repeats every 64 samples, going from -6400 at i = 0 up to 6200 at i = 63, so
    // the sound is never silence.
    for (size_t i = 0; i < samples; ++i) out[i] = static_cast<int16_t>((i % 64) * 200 - 6400);
    return out;
}

// The speech engine starts before any sound output's thread runs, as in the
// game: its start touches the environment that thread reads to find the
// sound server.
class EngineFirst : public ::testing::Environment {
public:
    // Runs once before any test, so it comes ahead of every AudioOut that any test creates.
    void SetUp() override { plat::EspeakVoice::startEngine(); }
};
// Google Test takes ownership of the environment and calls SetUp before the first test.
[[maybe_unused]] ::testing::Environment* const engineFirst =
    ::testing::AddGlobalTestEnvironment(new EngineFirst);

// ---- AudioOut ----

struct LengthCase {
    const char* name;
    int channels;
    int sampleRate;
    // All samples across channels: 8000 stereo samples are 4000 frames, which at 16000 Hz is 250
    // ms.
    size_t samples;
    qint64 lengthMs;
};

TEST(AudioOut, FinishesAfterTheSoundsLengthCountedInFrames) {
    const LengthCase cases[] = {
        {"mono", 1, 16000, 4000, 250},
        {"stereo", 2, 16000, 8000, 250},
        {"odd rate", 1, 11025, 2205, 200},
    };
    plat::HoldGate gate;
    plat::AudioOut out{gate};
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> ends;
        qint64 endMs = -1;
        QElapsedTimer clock;
        clock.start();
        out.play(tone(c.samples), c.sampleRate, c.channels, [&] {
            endMs = clock.elapsed();
            ends.push_back("sound");
        });
        // A quarter longer, started after it.
        const auto longer = static_cast<size_t>(kOutputRate * c.lengthMs * 5 / 4 / 1000);
        out.play(tone(longer), kOutputRate, 1, [&] { ends.push_back("longer"); });
        runUntil([&] { return ends.size() == 2; });
        EXPECT_EQ(ends, (std::vector<std::string>{"sound", "longer"}))
            << "samples counted as frames";
        EXPECT_GE(endMs, c.lengthMs - kEarlyMs);
        // Both ends were reported, so nothing is left playing.
        EXPECT_EQ(out.playing(), 0);
    }
}

// Without a server the output keeps its sounds on a clock that stops while
// nothing plays: a rest, however long, is never counted against the next
// sound, whether the output looks for the server before it or not.
TEST(AudioOut, ASoundAfterARestLastsItsLengthWithoutAServer) {
    // No server to be found, whatever the machine runs.
    const QByteArray server = qgetenv("PULSE_SERVER");
    // A socket path that does not exist, so no server can be reached.
    qputenv("PULSE_SERVER", "unix:/nonexistent/pontivar-test/native");
    {
        plat::HoldGate gate;
        plat::AudioOut out{gate};
        auto playAndWait = [&](size_t samples) {
            bool ended = false;
            const qint64 ms = timeOf([&] {
                out.play(tone(samples), kOutputRate, 1, [&] { ended = true; });
                runUntil([&] { return ended; });
            });
            EXPECT_TRUE(ended);
            return ms;
        };
        for (const int restMs : {100, 300, 600, 900, 1200}) {
            SCOPED_TRACE(restMs);
            // The last sound before the rest ends on the clock.
            playAndWait(kOutputRate / 20);
            QTest::qWait(restMs);
            // 13230 samples, 300 ms. Each rest is at least 100 ms, and every rest from 300 ms up
            // is as long as the whole sound or longer; if it were counted, the sound would end at
            // once.
            const qint64 ms = playAndWait(kOutputRate * 300 / 1000);
            EXPECT_GE(ms, 300 - kEarlyMs) << "the rest was counted as the sound played";
            EXPECT_LT(ms, 300 + kLateMs);
        }
    }
    // A null value means the variable was unset before, and an empty one that it was set empty.
    if (server.isNull()) {
        qunsetenv("PULSE_SERVER");
    } else {
        qputenv("PULSE_SERVER", server);
    }
}

TEST(AudioOut, ReportsTheEndThroughTheEventLoopEvenForNothing) {
    plat::HoldGate gate;
    plat::AudioOut out{gate};
    std::vector<std::string> ends;
    out.play({}, 22050, 1, [&] { ends.push_back("nothing"); });
    // Even an empty sound is reported later from the event loop, and it counts as playing until
    // then.
    EXPECT_TRUE(ends.empty()) << "reported from inside play()";
    EXPECT_EQ(out.playing(), 1);
    // 800 samples at 16000 Hz last 50 ms.
    out.play(tone(800), 16000, 1, [&] { ends.push_back("50 ms"); });
    runUntil([&] { return ends.size() == 2; });
    EXPECT_EQ(ends, (std::vector<std::string>{"nothing", "50 ms"}))
        << "nothing was played as if it lasted";
}

TEST(AudioOut, SoundsOverlap) {
    plat::HoldGate gate;
    plat::AudioOut out{gate};
    qint64 shortEnd = -1;
    qint64 longEnd = -1;
    QElapsedTimer clock;
    clock.start();
    out.play(tone(4800), 16000, 1, [&] { longEnd = clock.elapsed(); });   // 300 ms
    out.play(tone(3200), 16000, 1, [&] { shortEnd = clock.elapsed(); });  // 200 ms
    EXPECT_EQ(out.playing(), 2);
    runUntil([&] { return longEnd >= 0; });
    EXPECT_GE(shortEnd, 200 - kEarlyMs);
    // Played one after the other, the 200 ms sound would end about 500 ms in, after the longer
    // one.
    EXPECT_LT(shortEnd, longEnd) << "played one after the other";
    EXPECT_GE(longEnd, 300 - kEarlyMs);
}

TEST(AudioOut, StoppedSoundsNeverReportTheirEnd) {
    plat::HoldGate gate;
    plat::AudioOut out{gate};
    int finished = 0;
    const int first = out.play(tone(1600), 16000, 1, [&] { ++finished; });
    out.play(tone(1600), 16000, 1, [&] { ++finished; });
    out.stop(first);
    EXPECT_EQ(out.playing(), 1);
    out.stopAll();
    EXPECT_EQ(out.playing(), 0);
    // Each sound lasts 100 ms, so by 200 ms any end that was going to come would have been
    // reported.
    QTest::qWait(200);
    EXPECT_EQ(finished, 0);
}

TEST(AudioOut, GoesAwayCleanlyWithSoundsInFlightAndReportsNoEnd) {
    plat::HoldGate gate;
    int finished = 0;
    // The output is destroyed right after starting in one pass and 30 ms into playback in the
    // other. The gate outlives both.
    for (int wait : {0, 30}) {
        plat::AudioOut out{gate};
        out.play(tone(16000), 16000, 1, [&] { ++finished; });
        const int streamed = out.open(22050, 1, [&] { ++finished; });
        out.feed(streamed, tone(2205).data(), 2205);  // not closed: more was to come
        QTest::qWait(wait);
    }
    // This gives any stray end callback time to run.
    QTest::qWait(50);
    EXPECT_EQ(finished, 0);
}

TEST(AudioOut, AStreamedSoundLastsWhatItWasFedAndEndsOnlyOnceClosed) {
    plat::HoldGate gate;
    plat::AudioOut out{gate};
    std::vector<std::string> ends;
    const int id = out.open(16000, 1, [&] { ends.push_back("streamed"); });
    // Four pieces of 800 samples at 16000 Hz make 200 ms, all played within the 500 ms wait.
    for (int piece = 0; piece < 4; ++piece) out.feed(id, tone(800).data(), 800);  // 4 x 50 ms
    QTest::qWait(500);
    EXPECT_TRUE(ends.empty()) << "ended before it was closed";
    // All it was fed has been played: it ends as it is closed, well before a
    // sound that starts then, unless the time it waited open is added on.
    out.close(id);
    out.play(tone(1600), 16000, 1, [&] { ends.push_back("100 ms after the close"); });
    runUntil([&] { return ends.size() == 2; });
    EXPECT_EQ(ends, (std::vector<std::string>{"streamed", "100 ms after the close"}))
        << "the time it waited open was added on";
}

TEST(AudioOut, HoldEndsWithItsConditionOrItsTimeOut) {
    plat::HoldGate gate;
    plat::AudioOut out{gate};
    bool finished = false;
    bool held = false;
    // From before play(): the sound may be under way by the time it returns.
    qint64 ms = timeOf([&] {
        out.play(tone(3200), 16000, 1, [&] { finished = true; });  // 200 ms
        held = out.holdUntil([&] { return finished; }, 5000);
    });
    EXPECT_TRUE(held);
    EXPECT_GE(ms, 200 - kEarlyMs);
    EXPECT_LT(ms, 200 + kLateMs) << "ended by its time-out";

    // A condition that never holds ends at the time-out, and holdUntil returns false.
    ms = timeOf([&] { held = out.holdUntil([] { return false; }, 100); });
    EXPECT_FALSE(held);
    EXPECT_GE(ms, 100 - kEarlyMs);
    EXPECT_LT(ms, 100 + kLateMs);
}

TEST(AudioOut, StopAllEndsAHold) {
    plat::HoldGate gate;
    plat::AudioOut out{gate};
    out.play(tone(16000), 16000, 1, {});  // 1 s
    // The timer fires inside the hold, since the hold keeps the event loop running.
    QTimer::singleShot(50, &out, [&] { out.stopAll(); });
    bool held = true;
    const qint64 ms = timeOf([&] { held = out.holdUntil([] { return false; }, 30000); });
    EXPECT_FALSE(held);
    // The bound is half the time-out, so only a hold that ignored stopAll fails.
    EXPECT_LT(ms, 15000) << "the hold ran to its time-out";
}

// ---- EspeakVoice ----

TEST(EspeakRate, ScalesByThreeOverTenStepsAndKeepsToTheEnginesRange) {
    struct Case {
        int rate;
        int wordsPerMinute;
        int parameter;
    };
    // Words per minute are 175 × 3^(rate / 10), rounded, with the rate kept to ±10. For example,
    // rate 5 gives 175 × 1.732, which is 303, and rate 25 is treated as 10 and gives 525. The
    // engine's parameter is the same number clamped to the range 80 to 450, so 525 becomes 450 and
    // 58 becomes 80.
    const Case cases[] = {
        {0, 175, 175}, {10, 525, 450}, {-10, 58, 80},  {4, 272, 272}, {-4, 113, 113},
        {5, 303, 303}, {-5, 101, 101}, {25, 525, 450}, {-25, 58, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(plat::espeakWordsPerMinute(c.rate), c.wordsPerMinute);
        EXPECT_EQ(plat::espeakRateParameter(c.rate), c.parameter);
    }
}

class EspeakVoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // On failure create returns null and fills in error, which the assertion prints.
        voice = plat::EspeakVoice::create(out, error);
        ASSERT_NE(voice, nullptr) << error;
    }
    void TearDown() override {
        // The voice goes first, while the output it plays through still exists.
        voice.reset();
        out.stopAll();
    }
    qint64 lengthMs(const std::string& text) const {
        // This counts samples as frames of one channel. For example, 11025 samples at 22050 Hz
        // give 500 ms.
        return static_cast<qint64>(voice->synthesise(text).size()) * 1000 / voice->sampleRate();
    }
    static int peak(const std::vector<int16_t>& samples) {
        int top = 0;
        // Widening to int before abs lets -32768 give 32768 without overflow.
        for (int16_t s : samples) top = std::max(top, std::abs(static_cast<int>(s)));
        return top;
    }
    bool done() const { return voice->RunningState() == plat::Voice::Done; }

    plat::HoldGate gate;
    plat::AudioOut out{gate};
    std::unique_ptr<plat::EspeakVoice> voice;
};

TEST_F(EspeakVoiceTest, ListsEnglishVoicesByNameInAStableOrder) {
    ASSERT_GT(voice->Count(), 0);
    std::vector<std::string> names;
    for (int i = 0; i < voice->Count(); ++i) names.push_back(voice->GetDescription(i));
    // rfind from position 0 can match only at the start, so this checks that the name begins with
    // "English".
    for (const std::string& name : names) EXPECT_EQ(name.rfind("English", 0), 0u) << name;
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Sorted names with no two neighbours equal means no name appears twice.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name twice";
    for (int i = 0; i < voice->Count(); ++i) EXPECT_EQ(voice->GetDescription(i), names[i]);
    EXPECT_EQ(voice->GetDescription(-1), "");
    EXPECT_EQ(voice->GetDescription(voice->Count()), "");
}

// espeak adds random jitter, so no two syntheses match sample for sample:
// the voice is told by the one the engine was set to for the phrase.
TEST_F(EspeakVoiceTest, SpeaksWithTheSelectedVoiceAndIgnoresOutOfRange) {
    auto engineVoice = [&] {
        // The phrase is made only so that the engine sets its current voice.
        voice->synthesise("Dealer has nineteen");
        const espeak_VOICE* current = espeak_GetCurrentVoice();
        return std::string(current != nullptr && current->name != nullptr ? current->name : "");
    };
    const int last = voice->Count() - 1;
    EXPECT_EQ(engineVoice(), voice->GetDescription(0)) << "the first voice is not the default";
    voice->selectVoice(last);
    EXPECT_EQ(engineVoice(), voice->GetDescription(last));
    // A selection out of range leaves the voice that was chosen last.
    for (int outOfRange : {-1, last + 1}) {
        voice->selectVoice(outOfRange);
        EXPECT_EQ(engineVoice(), voice->GetDescription(last)) << outOfRange;
    }
}

TEST_F(EspeakVoiceTest, RateAndVolumeReachTheEngine) {
    const std::string text = "Seven of clubs";
    const size_t normal = voice->synthesise(text).size();
    voice->setRate(4);
    // Rate 4 is 272 words per minute against 175, so the phrase should shrink to under 80% of its
    // length.
    EXPECT_LT(voice->synthesise(text).size(), normal * 8 / 10);
    voice->setRate(-4);
    EXPECT_GT(voice->synthesise(text).size(), normal * 12 / 10);
    voice->setRate(0);

    const int full = peak(voice->synthesise(text));
    voice->setVolume(30);
    const int quiet = peak(voice->synthesise(text));
    EXPECT_GT(quiet, 0);
    // Volume 30 lowers the peak below half but is not silent.
    EXPECT_LT(quiet, full / 2);
    voice->setVolume(0);
    EXPECT_EQ(peak(voice->synthesise(text)), 0);
    voice->setVolume(150);
    EXPECT_LT(peak(voice->synthesise(text)), full * 11 / 10) << "above 100 is not clamped";
}

TEST_F(EspeakVoiceTest, IsDoneBeforeAnythingAndAfterASynchronousSpeak) {
    EXPECT_TRUE(done());
    const qint64 length = lengthMs("One");
    const qint64 ms = timeOf([&] { voice->Speak("One", true); });
    EXPECT_TRUE(done());
    // A non-zero count would mean the wait ended by its time-out and not by the phrase's end.
    EXPECT_EQ(voice->waitsGivenUp(), 0) << "the wait ended by its time-out";
    EXPECT_GE(ms, length - kEarlyMs);
    EXPECT_LT(ms, length + kLateMs);
}

TEST_F(EspeakVoiceTest, QueuedPhrasesAreSaidOneAfterTheOther) {
    const qint64 first = lengthMs("One");
    const qint64 second = lengthMs("Two");
    QElapsedTimer clock;
    clock.start();
    // A Speak that waited would have let the phrase's end through.
    voice->Speak("One", false);
    EXPECT_FALSE(done()) << "not speaking right after an asynchronous Speak";
    // Only the phrase under way is playing, and the second waits in the queue.
    EXPECT_EQ(out.playing(), 1) << "an asynchronous Speak waited for its phrase";
    voice->Speak("Two", false);
    EXPECT_EQ(out.playing(), 1) << "an asynchronous Speak waited for the phrase ahead";
    runUntil([&] { return done(); });
    EXPECT_GE(clock.elapsed(), first + second - kEarlyMs) << "cut or said together";
    // Both phrases are said in sequence, so the total is at least the sum of their lengths.
    EXPECT_LT(clock.elapsed(), first + second + kLateMs);
}

TEST_F(EspeakVoiceTest, SynchronousSpeakWaitsForTheTextAheadOfIt) {
    const qint64 first = lengthMs("Hit");
    const qint64 second = lengthMs("Stand");
    // From the first phrase's start: it plays while the second is made.
    const qint64 ms = timeOf([&] {
        voice->Speak("Hit", false);
        voice->Speak("Stand", true);
    });
    EXPECT_TRUE(done());
    EXPECT_EQ(voice->waitsGivenUp(), 0) << "the wait ended by its time-out";
    EXPECT_GE(ms, first + second - kEarlyMs);
    EXPECT_LT(ms, first + second + kLateMs);
}

// A phrase goes out piece by piece as it is made, from its first sound on.
TEST_F(EspeakVoiceTest, SynthesisComesInPiecesFromTheFirstSound) {
    const std::string text = "Dealer shows the Ace of spades. Hand 1, 17.";
    std::vector<std::vector<int16_t>> pieces;
    voice->synthesise(text, [&](const int16_t* samples, size_t count) {
        pieces.emplace_back(samples, samples + count);
    });
    // Six or more pieces show that the phrase was handed on as it was made, not in one block.
    ASSERT_GT(pieces.size(), 5u) << "the phrase came whole";
    std::vector<int16_t> joined;
    for (const auto& piece : pieces) {
        EXPECT_FALSE(piece.empty());
        joined.insert(joined.end(), piece.begin(), piece.end());
    }
    // The first sample is already above the silence threshold, so the leading silence was cut.
    EXPECT_GT(std::abs(static_cast<int>(joined.front())), plat::LeadingSilence::kThreshold)
        << "the leading silence was kept";
    // The pieces make the phrase: as long as the phrase made in one go,
    // give or take espeak-ng's own jitter.
    const double whole = static_cast<double>(voice->synthesise(text).size());
    // Five percent covers espeak-ng's jitter between two syntheses.
    EXPECT_NEAR(static_cast<double>(joined.size()), whole, whole * 0.05);
}

TEST_F(EspeakVoiceTest, GoingAwayWhileSpeakingIsClean) {
    voice->Speak("Seven of clubs", false);
    voice->Speak("Eight of hearts", false);
    EXPECT_EQ(out.playing(), 1);
    voice.reset();
    // Destroying the voice stops its phrase and drops the one queued behind it.
    EXPECT_EQ(out.playing(), 0) << "the phrase under way was not stopped";
    // This lets any event queued for the destroyed voice run.
    QTest::qWait(50);
}

// A notice the player has answered is cut short: what follows is said at once.
TEST_F(EspeakVoiceTest, PurgeEndsThePhraseAndWhatWaitsBehindIt) {
    voice->Speak("The game could not be saved: the disk is full.", false);
    voice->Speak("Press function key F 12 again to leave without saving.", false);
    ASSERT_FALSE(done());
    voice->Purge();
    // Purge stops both phrases at once, without waiting for the event loop.
    EXPECT_TRUE(done());
    EXPECT_EQ(out.playing(), 0);
    // A phrase after it starts on the spot, and a wait for it ends with it.
    voice->Speak("Goodbye.", false);
    EXPECT_EQ(out.playing(), 1);
    runUntil([&] { return done(); });
    EXPECT_EQ(out.playing(), 0);
}

TEST_F(EspeakVoiceTest, EmptyTextSpeaksNothing) {
    voice->Speak("", false);
    EXPECT_TRUE(done());
    // Empty text makes no sound, so a synchronous Speak of it returns at once.
    EXPECT_LT(timeOf([&] { voice->Speak("", true); }), kLateMs) << "waited for nothing";
    EXPECT_TRUE(done());
    EXPECT_EQ(out.playing(), 0);
}

// ---- WavSoundPlayer ----

class WavSoundTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { out.stopAll(); }

    // The file goes in the temporary directory, which is removed when the fixture ends.
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }

    // Writes interleaved samples given as -1..1.
    std::string writeSound(const char* name, int format, int sampleRate, int channels,
                           const std::vector<double>& samples) {
        // Samples are interleaved, so the frame count is samples divided by channels.
        const std::string file = path(name);
        SF_INFO info{};
        info.samplerate = sampleRate;
        info.channels = channels;
        info.format = format;
        SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
        EXPECT_NE(sf, nullptr) << sf_strerror(nullptr);
        // A failed open is recorded and the path is still returned, so the test goes on to check
        // the reader's answer.
        if (sf == nullptr) return file;
        sf_writef_double(sf, samples.data(), static_cast<sf_count_t>(samples.size()) / channels);
        sf_close(sf);
        return file;
    }
    std::string writeShorts(const char* name, int sampleRate, int channels,
                            const std::vector<int16_t>& samples) {
        const std::string file = path(name);
        SF_INFO info{};
        info.samplerate = sampleRate;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
        EXPECT_NE(sf, nullptr) << sf_strerror(nullptr);
        if (sf == nullptr) return file;
        sf_writef_short(sf, samples.data(), static_cast<sf_count_t>(samples.size()) / channels);
        sf_close(sf);
        return file;
    }
    std::string writeWav(const char* name, int ms) {
        const int rate = 22050;
        // A constant 0.25 at 22050 Hz: 250 ms is 22050 × 250 / 1000, which is 5512 frames.
        return writeSound(name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1,
                          std::vector<double>(static_cast<size_t>(rate * ms / 1000), 0.25));
    }

    QTemporaryDir dir;
    plat::HoldGate gate;
    plat::AudioOut out{gate};
    plat::WavSoundPlayer player{out};
};

TEST_F(WavSoundTest, WaitingPlayLastsTheSoundsLength) {
    const std::string wav = writeWav("deal.wav", 250);
    const qint64 ms = timeOf([&] { player.play(wav, true); });
    EXPECT_GE(ms, 250 - kEarlyMs);
    EXPECT_LT(ms, 250 + kLateMs);
    // A waiting play returns only once the sound has ended.
    EXPECT_EQ(out.playing(), 0);
}

TEST_F(WavSoundTest, PlayWithoutWaitReturnsAtOnceAndPlaysOn) {
    const std::string wav = writeWav("chip.wav", 200);
    QElapsedTimer clock;
    clock.start();
    player.play(wav, false);
    // Returning with the sound still counted as playing shows the call did not wait.
    EXPECT_EQ(out.playing(), 1) << "waited for the sound's end";
    runUntil([&] { return out.playing() == 0; });
    EXPECT_GE(clock.elapsed(), 200 - kEarlyMs);
    EXPECT_LT(clock.elapsed(), 200 + kLateMs);
}

TEST_F(WavSoundTest, UnplayableFilesPlayNothingAndReturnAtOnce) {
    {
        QFile text(dir.filePath("notes.wav"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("this is not a sound file at all, just some words\n");
    }
    // A missing file, a text file with a .wav name, a WAV with no frames, and a directory.
    const std::string files[] = {
        path("missing.wav"), path("notes.wav"),
        writeSound("empty.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, {}),
        dir.path().toStdString(),  // a folder
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(plat::readSoundFile(file).has_value());
        EXPECT_LT(timeOf([&] { player.play(file, true); }), kLateMs) << "waited for nothing";
        EXPECT_EQ(out.playing(), 0);
    }
}

TEST_F(WavSoundTest, Reads16BitFilesExactlyAndKeepsTwoChannels) {
    const std::vector<int16_t> mono = {0, 1, -1, 32767, -32768};
    std::optional<plat::PcmSound> sound =
        plat::readSoundFile(writeShorts("mono.wav", 11025, 1, mono));
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->sampleRate, 11025);
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(sound->samples, mono);

    // Three channels are cut to the first two of each frame: frames {1, 2, 3} and {-4, -5, -6}
    // become {1, 2, -4, -5}.
    sound = plat::readSoundFile(writeShorts("surround.wav", 48000, 3, {1, 2, 3, -4, -5, -6}));
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(sound->samples, (std::vector<int16_t>{1, 2, -4, -5}));
}

TEST_F(WavSoundTest, ScalesOtherSampleFormatsTo16Bit) {
    struct Case {
        const char* name;
        int format;
        int channels;
        std::vector<double> written;
        std::vector<int16_t> expected;
    };
    const Case cases[] = {
        {"float.wav",
         SF_FORMAT_WAV | SF_FORMAT_FLOAT,
         2,
         {0.5, -0.25, 0.0, 1.0},
         {16384, -8192, 0, 32767}},
        {"eight-bit.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, {0.5, -0.5}, {16384, -16384}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<plat::PcmSound> sound =
            plat::readSoundFile(writeSound(c.name, c.format, 44100, c.channels, c.written));
        ASSERT_TRUE(sound.has_value());
        EXPECT_EQ(sound->sampleRate, 44100);
        EXPECT_EQ(sound->channels, c.channels);
        EXPECT_EQ(sound->samples, c.expected);
    }
}

}  // namespace
