#include "platform/mixer.h"

#include <algorithm>

namespace plat {

int Mixer::add() {
    std::lock_guard lock(mutex_);
    const int id = nextId_++;
    sounds_.emplace(id, Sound{});
    return id;
}

void Mixer::append(int id, const int16_t* frames, size_t frameCount) {
    std::lock_guard lock(mutex_);
    auto it = sounds_.find(id);
    if (it == sounds_.end() || it->second.sealed) return;
    std::vector<int16_t>& samples = it->second.samples;
    // What has been played is dropped, so a long phrase fed in pieces does
    // not keep its whole past.
    if (it->second.position > 0 && it->second.position == samples.size()) {
        samples.clear();
        it->second.position = 0;
    }
    samples.insert(samples.end(), frames, frames + frameCount * kChannels);
}

void Mixer::seal(int id) {
    std::lock_guard lock(mutex_);
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    it->second.sealed = true;
    noteEnds();
}

void Mixer::remove(int id) {
    std::lock_guard lock(mutex_);
    sounds_.erase(id);
    std::erase(finished_, id);
}

void Mixer::removeAll() {
    std::lock_guard lock(mutex_);
    sounds_.clear();
    finished_.clear();
}

void Mixer::render(int16_t* out, size_t frameCount) {
    const size_t count = frameCount * kChannels;
    std::lock_guard lock(mutex_);
    // Summed wider than 16 bits, clipped once at the end: two loud sounds
    // together saturate instead of wrapping around.
    std::vector<int32_t>& sum = sum_;
    sum.assign(count, 0);
    for (auto& [id, sound] : sounds_) {
        const size_t take = std::min(count, sound.samples.size() - sound.position);
        const int16_t* from = sound.samples.data() + sound.position;
        for (size_t i = 0; i < take; ++i) sum[i] += from[i];
        sound.position += take;
    }
    for (size_t i = 0; i < count; ++i) {
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(sum[i], INT16_MIN, INT16_MAX));
    }
    rendered_ += static_cast<int64_t>(frameCount);
    noteEnds();
}

void Mixer::noteEnds() {
    for (auto& [id, sound] : sounds_) {
        if (sound.sealed && sound.endFrame < 0 && sound.position == sound.samples.size()) {
            // Its last frame went out somewhere in the last render; counting
            // it at the render's end errs on the late side, never early.
            sound.endFrame = rendered_;
        }
    }
}

int64_t Mixer::rendered() const {
    std::lock_guard lock(mutex_);
    return rendered_;
}

bool Mixer::markPlayed(int64_t frame) {
    std::lock_guard lock(mutex_);
    played_ = std::max(played_, frame);
    bool any = false;
    // In order of their ends, so that phrases queued one after the other are
    // reported in the order they were said.
    std::vector<std::pair<int64_t, int>> over;
    for (auto it = sounds_.begin(); it != sounds_.end();) {
        if (it->second.endFrame >= 0 && it->second.endFrame <= played_) {
            over.emplace_back(it->second.endFrame, it->first);
            it = sounds_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(over.begin(), over.end());
    for (const auto& [end, id] : over) {
        finished_.push_back(id);
        any = true;
    }
    return any;
}

int64_t Mixer::played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

std::vector<int> Mixer::takeFinished() {
    std::lock_guard lock(mutex_);
    std::vector<int> ids = std::move(finished_);
    finished_.clear();
    return ids;
}

}  // namespace plat
