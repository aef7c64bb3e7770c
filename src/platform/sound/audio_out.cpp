#include "platform/sound/audio_out.h"

#include <QMetaObject>
#include <thread>
#include <utility>

#include "platform/sound/sound_converter.h"

namespace plat {

AudioOut::AudioOut(HoldGate& gate, QObject* parent)
    : QObject(parent),
      gate_(gate),
      output_(std::make_unique<PulseOutput>(mixer_, [this] { postFinished(); })) {}

AudioOut::~AudioOut() {
    // The stream's thread ends before anything it touches goes.
    output_.reset();
    mixer_.removeAll();
    sounds_.clear();
    gate_.releaseAll();
}

int AudioOut::play(std::vector<int16_t> samples, int sampleRate, int channels, Finished finished) {
    const int id = open(sampleRate, channels, std::move(finished));
    feed(id, samples.data(), samples.size());
    close(id);
    return id;
}

int AudioOut::open(int sampleRate, int channels, Finished finished) {
    const int id = mixer_.add();
    Sound& sound = sounds_[id];
    sound.finished = std::move(finished);
    // A sound in a format nothing can play is an empty one: it still ends,
    // through the event loop, like any other.
    if (sampleRate > 0 && (channels == 1 || channels == 2)) {
        sound.converter = std::make_unique<SoundConverter>(sampleRate, channels);
    }
    return id;
}

void AudioOut::feed(int id, const int16_t* samples, size_t sampleCount) {
    auto it = sounds_.find(id);
    if (it == sounds_.end() || !it->second.converter || sampleCount == 0) return;
    mixer_.append(id, it->second.converter->push(samples, sampleCount, false));
    // The output's thread was asleep, and is likely waiting for this core
    // (it is woken where it was woken from): a phrase's start is not left
    // behind the rest of it being made. Only its start: on a busy machine a
    // yield can give the core away for a whole slice, and a thread that
    // sleeps between its pieces (waiting on a server that does not answer)
    // would cost that for every piece.
    const bool first = !std::exchange(it->second.fed, true);
    if (output_->wake() && first) std::this_thread::yield();
}

void AudioOut::close(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    if (it->second.converter) {
        mixer_.append(id, it->second.converter->push(nullptr, 0, true));
        it->second.converter.reset();
    }
    mixer_.seal(id);
    output_->wake();
}

void AudioOut::stop(int id) {
    mixer_.remove(id);
    sounds_.erase(id);
    output_->wake();
}

void AudioOut::stopAll() {
    mixer_.removeAll();
    sounds_.clear();
    output_->wake();
    // What they wait for will never end.
    gate_.releaseAll();
}

bool AudioOut::holdUntil(const std::function<bool()>& until, int timeoutMs) {
    return gate_.holdUntil(until, timeoutMs);
}

void AudioOut::postFinished() {
    // On the stream's thread: only the news crosses over, once however many
    // sounds end before the event loop gets to it.
    if (!collectPosted_.exchange(true)) {
        QMetaObject::invokeMethod(this, &AudioOut::collectFinished, Qt::QueuedConnection);
    }
}

void AudioOut::collectFinished() {
    collectPosted_ = false;
    bool any = false;
    for (int id : mixer_.takeFinished()) {
        auto node = sounds_.extract(id);
        if (node.empty()) continue;
        any = true;
        if (node.mapped().finished) node.mapped().finished();
    }
    if (any) gate_.wake();
}

}  // namespace plat
