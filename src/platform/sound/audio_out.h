#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/sound/mixer.h"
#include "platform/sound/pulse_output.h"
#include "platform/window/hold_gate.h"

namespace plat {

class SoundConverter;

// The one sound output shared by the voice and the sound effects: one
// playback stream, opened at start-up and kept for the program's life, into
// which a mixer adds every sound, so speech and effects can overlap. Without
// a sound server (missing at start, or gone) sounds last their own length in
// silence and the game keeps its pace; sound comes back by itself when the
// server does.
//
// Must outlive the voice and the sound player built on it, and must go before
// the application object: the stream's thread posts to it.
class AudioOut : public QObject {
    Q_OBJECT

public:
    using Finished = std::function<void()>;

    explicit AudioOut(HoldGate& gate, QObject* parent = nullptr);
    ~AudioOut() override;

    // Plays interleaved 16-bit samples (1 or 2 channels) at any rate.
    // `finished` runs from the event loop once the last sample has been
    // played, never from inside play(). Returns the sound's id for stop()
    // (never 0).
    int play(std::vector<int16_t> samples, int sampleRate, int channels, Finished finished);

    // A sound whose samples come piece by piece, each played as soon as it is
    // given (a phrase while it is being synthesised): open(), feed() as often
    // as need be, then close(); `finished` runs once all of it has been played.
    int open(int sampleRate, int channels, Finished finished);
    void feed(int id, const int16_t* samples, size_t sampleCount);
    void close(int id);

    // Ends one sound now; its `finished` is not called.
    void stop(int id);
    // Ends every sound; no `finished` is called, and any holdUntil() returns.
    void stopAll();
    // Sounds that have not finished yet.
    int playing() const { return static_cast<int>(sounds_.size()); }

    // Runs the event loop until `until` is true (checked whenever a sound
    // finishes) or `timeoutMs` have passed. Key presses and clicks are held
    // back meanwhile and delivered afterwards. True when `until` came true.
    bool holdUntil(const std::function<bool()>& until, int timeoutMs);

    // True while the stream reaches a sound server.
    bool connected() const { return output_->connected(); }
    PulseOutput::Stats stats() const { return output_->stats(); }

private:
    struct Sound {
        std::unique_ptr<SoundConverter> converter;
        Finished finished;
        bool fed = false;
    };

    void postFinished();
    void collectFinished();

    HoldGate& gate_;
    Mixer mixer_;
    std::map<int, Sound> sounds_;
    std::atomic<bool> collectPosted_{false};
    // Last, so it goes first: its thread uses the mixer and posts to this.
    std::unique_ptr<PulseOutput> output_;
};

}  // namespace plat
