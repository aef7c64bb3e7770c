#include "platform/sound/mixer.h"

#include <algorithm>

namespace plat {

int Mixer::add() {
    std::lock_guard lock(mutex_);
    const int id = nextId_++;
    sounds_.emplace(id, Sound{});
    return id;
}

void Mixer::append(int id, const int16_t* frames, size_t frameCount) {
    append(id, std::vector<int16_t>(frames, frames + frameCount * kChannels));
}

void Mixer::append(int id, std::vector<int16_t> samples) {
    if (samples.empty()) return;
    std::lock_guard lock(mutex_);
    auto it = sounds_.find(id);
    if (it == sounds_.end() || it->second.sealed) return;
    it->second.left += samples.size();
    it->second.pieces.push_back(std::move(samples));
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
        size_t at = 0;
        while (at < count && !sound.pieces.empty()) {
            const std::vector<int16_t>& piece = sound.pieces.front();
            const size_t take = std::min(count - at, piece.size() - sound.position);
            const int16_t* from = piece.data() + sound.position;
            for (size_t i = 0; i < take; ++i) sum[at + i] += from[i];
            at += take;
            sound.left -= take;
            sound.position += take;
            if (sound.position == piece.size()) {
                sound.pieces.pop_front();
                sound.position = 0;
            }
        }
    }
    for (size_t i = 0; i < count; ++i) {
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(sum[i], INT16_MIN, INT16_MAX));
    }
    rendered_ += static_cast<int64_t>(frameCount);
    noteEnds();
}

void Mixer::noteEnds() {
    for (auto& [id, sound] : sounds_) {
        if (sound.sealed && sound.endFrame < 0 && sound.left == 0) {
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

bool Mixer::empty() const {
    std::lock_guard lock(mutex_);
    return sounds_.empty();
}

bool Mixer::allRendered() const {
    std::lock_guard lock(mutex_);
    return std::all_of(sounds_.begin(), sounds_.end(),
                       [](const auto& entry) { return entry.second.endFrame >= 0; });
}

size_t Mixer::ready(size_t most) const {
    std::lock_guard lock(mutex_);
    bool fed = false;
    size_t given = most;  // what every sound still being fed has been given
    size_t sealedLeft = 0;
    for (const auto& [id, sound] : sounds_) {
        if (sound.sealed) {
            sealedLeft = std::max(sealedLeft, sound.left / kChannels);
        } else {
            fed = true;
            given = std::min(given, sound.left / kChannels);
        }
    }
    if (!fed) return most;
    // Held back to what the phrase has, the output would cut what plays
    // beside it; let further than what plays beside it, it would put
    // silence into a phrase that is only late.
    return std::min(most, std::max(given, sealedLeft));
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
