#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/hold_gate.h"

namespace plat {

// The one sound output shared by the voice and the sound effects. Every sound
// gets a sink of its own (reusing a stopped sink misbehaves with PulseAudio),
// so speech and an effect can overlap. Without a sound device a sound still
// lasts its own length, in silence, so the game keeps its pace.
//
// Must outlive the voice and the sound player built on it, and must be
// stopped (stopAll() or the destructor) before the application object goes:
// libpulse can crash at exit when a sink outlives it.
class AudioOut : public QObject {
    Q_OBJECT

public:
    using Finished = std::function<void()>;

    explicit AudioOut(HoldGate& gate, QObject* parent = nullptr);
    ~AudioOut() override;

    // Plays interleaved 16-bit samples (1 or 2 channels). `finished` runs from
    // the event loop once the last sample has been heard, never from inside
    // play(). Returns the sound's id for stop() (never 0).
    int play(std::vector<int16_t> samples, int sampleRate, int channels, Finished finished);
    // Ends one sound now; its `finished` is not called.
    void stop(int id);
    // Ends every sound and releases every sink; no `finished` is called, and
    // any holdUntil() returns.
    void stopAll();
    // Sounds that have not finished yet.
    int playing() const { return static_cast<int>(sounds_.size()); }

    // Runs the event loop until `until` is true (checked whenever a sound
    // finishes) or `timeoutMs` have passed. Key presses and clicks are held
    // back meanwhile and delivered afterwards. True when `until` came true.
    bool holdUntil(const std::function<bool()>& until, int timeoutMs);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Stream;
    struct Sound;

    void startStream(Sound& sound, std::vector<int16_t> samples, int sampleRate, int channels);
    void onSinkState(int id, int state);
    void step(Sound& sound);
    bool playedOut(Sound& sound);
    void arm(Sound& sound, qint64 ms);
    void finish(int id);
    void retire(std::unique_ptr<Stream> stream);
    void schedulePurge();
    void purge();

    std::map<int, std::unique_ptr<Sound>> sounds_;
    // Sinks already stopped and waiting to be deleted: deleting one runs the
    // event loop, which must not happen while input is being held back.
    std::vector<std::unique_ptr<Stream>> retired_;
    HoldGate& gate_;
    int nextId_ = 1;
    int purgeTimer_ = 0;
};

}  // namespace plat
