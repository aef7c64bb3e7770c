#include "platform/audio_out.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QTimer>
#include <QTimerEvent>
#include <QtDebug>
#include <algorithm>
#include <climits>

namespace plat {

namespace {

// How often a sink is asked how much it has played once its sound should be over.
constexpr qint64 kPollMs = 10;
// A sink that has not played its sound this long after the sound's length is
// stuck; the game must not wait on it any longer.
constexpr qint64 kStallMs = 2000;

void tellSilent() {
    static bool told = false;
    if (told) return;
    told = true;
    qInfo("No usable sound device: sounds play silently for their length.");
}

}  // namespace

struct AudioOut::Stream {
    std::vector<int16_t> samples;
    QBuffer source;
    // Declared last so it goes first: the sink reads from `source`.
    std::unique_ptr<QAudioSink> sink;
};

struct AudioOut::Sound {
    int id = 0;
    std::unique_ptr<Stream> stream;  // null while playing silently
    QElapsedTimer clock;
    qint64 lengthUs = 0;
    qint64 lengthMs = 0;  // rounded up, so a silent sound never ends early
    qint64 bufferMs = 0;
    qint64 mostPlayedUs = 0;
    bool sourceDrained = false;
    bool failed = false;
    int timerId = 0;
    Finished finished;
};

AudioOut::AudioOut(HoldGate& gate, QObject* parent) : QObject(parent), gate_(gate) {}

AudioOut::~AudioOut() {
    stopAll();
}

int AudioOut::play(std::vector<int16_t> samples, int sampleRate, int channels, Finished finished) {
    auto owned = std::make_unique<Sound>();
    Sound& sound = *owned;
    sound.id = nextId_++;
    sound.finished = std::move(finished);
    const bool valid = sampleRate > 0 && (channels == 1 || channels == 2);
    const qint64 frames = valid ? static_cast<qint64>(samples.size()) / channels : 0;
    if (frames > 0) {
        sound.lengthUs = frames * 1000000 / sampleRate;
        sound.lengthMs = (frames * 1000 + sampleRate - 1) / sampleRate;
    }
    sound.clock.start();
    sounds_.emplace(sound.id, std::move(owned));

    if (frames > 0) {
        samples.resize(static_cast<size_t>(frames * channels));
        startStream(sound, std::move(samples), sampleRate, channels);
    }
    // Nothing can have been heard before the sound's own length has passed.
    arm(sound, sound.lengthMs);
    return sound.id;
}

void AudioOut::startStream(Sound& sound, std::vector<int16_t> samples, int sampleRate,
                           int channels) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isNull() || !device.isFormatSupported(format)) {
        tellSilent();
        return;
    }

    auto stream = std::make_unique<Stream>();
    stream->samples = std::move(samples);
    stream->source.setData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(stream->samples.data()),
                                static_cast<qsizetype>(stream->samples.size() * sizeof(int16_t))));
    stream->source.open(QIODevice::ReadOnly);
    stream->sink = std::make_unique<QAudioSink>(device, format);
    QAudioSink* sink = stream->sink.get();
    // The sink may report from PulseAudio's own thread: the context object
    // makes that a queued call, and the id keeps it harmless once the sound
    // is gone.
    connect(sink, &QAudioSink::stateChanged, this,
            [this, id = sound.id](QAudio::State state) { onSinkState(id, state); });
    QBuffer* source = &stream->source;
    sound.stream = std::move(stream);
    sink->start(source);
    if (sink->state() == QAudio::StoppedState) {
        retire(std::move(sound.stream));
        tellSilent();
        return;
    }
    sound.bufferMs = sink->bufferSize() * 1000 / (sampleRate * channels * 2);
}

void AudioOut::onSinkState(int id, int state) {
    auto it = sounds_.find(id);
    if (it == sounds_.end() || !it->second->stream) return;
    Sound& sound = *it->second;
    if (state == QAudio::IdleState && sound.stream->source.atEnd()) {
        sound.sourceDrained = true;
    } else if (state == QAudio::StoppedState && sound.stream->sink->error() != QAudio::NoError) {
        // Left to step(): this may be called from inside the sink's own start().
        sound.failed = true;
        arm(sound, 0);
    }
}

void AudioOut::timerEvent(QTimerEvent* event) {
    const int timerId = event->timerId();
    killTimer(timerId);
    if (timerId == purgeTimer_) {
        purgeTimer_ = 0;
        purge();
        return;
    }
    for (auto& [id, sound] : sounds_) {
        if (sound->timerId == timerId) {
            sound->timerId = 0;
            step(*sound);
            return;
        }
    }
}

void AudioOut::step(Sound& sound) {
    if (sound.stream && sound.failed) {
        // The device refused the sound or went away: the rest of it is silent.
        retire(std::move(sound.stream));
        tellSilent();
    }
    const qint64 elapsed = sound.clock.elapsed();
    if (!sound.stream) {
        if (elapsed >= sound.lengthMs) {
            finish(sound.id);
        } else {
            arm(sound, sound.lengthMs - elapsed);
        }
        return;
    }
    if (playedOut(sound) || elapsed >= sound.lengthMs + kStallMs) {
        finish(sound.id);
        return;
    }
    arm(sound, std::max(kPollMs, (sound.lengthUs - sound.mostPlayedUs) / 1000));
}

bool AudioOut::playedOut(Sound& sound) {
    // The sink reports Idle as soon as it has handed the last sample on, which
    // is a buffer's worth before that sample is heard; what it says it has
    // processed is what has actually been played.
    const qint64 played = sound.stream->sink->processedUSecs();
    if (played >= sound.lengthUs) return true;
    // PulseAudio resets the count once a drained stream goes quiet.
    if (sound.sourceDrained && played < sound.mostPlayedUs) return true;
    sound.mostPlayedUs = std::max(sound.mostPlayedUs, played);
    // A backend with no timing at all: allow for its buffer to be played.
    return sound.sourceDrained && sound.mostPlayedUs == 0 &&
           sound.clock.elapsed() >= sound.lengthMs + sound.bufferMs;
}

void AudioOut::arm(Sound& sound, qint64 ms) {
    if (sound.timerId != 0) killTimer(sound.timerId);
    sound.timerId =
        startTimer(static_cast<int>(std::clamp<qint64>(ms, 0, INT_MAX)), Qt::PreciseTimer);
}

void AudioOut::finish(int id) {
    auto node = sounds_.extract(id);
    if (node.empty()) return;
    std::unique_ptr<Sound> sound = std::move(node.mapped());
    if (sound->timerId != 0) killTimer(sound->timerId);
    retire(std::move(sound->stream));
    if (sound->finished) sound->finished();
    gate_.wake();
}

void AudioOut::stop(int id) {
    auto node = sounds_.extract(id);
    if (node.empty()) return;
    if (node.mapped()->timerId != 0) killTimer(node.mapped()->timerId);
    retire(std::move(node.mapped()->stream));
}

void AudioOut::stopAll() {
    std::map<int, std::unique_ptr<Sound>> sounds = std::move(sounds_);
    sounds_.clear();
    for (auto& [id, sound] : sounds) {
        if (sound->timerId != 0) killTimer(sound->timerId);
        retire(std::move(sound->stream));
    }
    std::vector<std::unique_ptr<Stream>> retired = std::move(retired_);
    retired_.clear();
    if (purgeTimer_ != 0) {
        killTimer(purgeTimer_);
        purgeTimer_ = 0;
    }
    // Deleting a sink runs the event loop; nothing left in this object can be
    // reached from there.
    retired.clear();
    // What they wait for will never end.
    gate_.releaseAll();
}

void AudioOut::retire(std::unique_ptr<Stream> stream) {
    if (!stream) return;
    disconnect(stream->sink.get(), nullptr, this, nullptr);
    stream->sink->stop();
    retired_.push_back(std::move(stream));
    schedulePurge();
}

void AudioOut::schedulePurge() {
    if (purgeTimer_ == 0) purgeTimer_ = startTimer(0);
}

void AudioOut::purge() {
    // Deleting a sink runs the event loop with user input allowed, which would
    // let a held key through; the end of the last hold schedules this again.
    if (gate_.held()) {
        purgeTimer_ = startTimer(50);
        return;
    }
    std::vector<std::unique_ptr<Stream>> dead = std::move(retired_);
    retired_.clear();
    dead.clear();
}

bool AudioOut::holdUntil(const std::function<bool()>& until, int timeoutMs) {
    return gate_.holdUntil(until, timeoutMs);
}

}  // namespace plat
