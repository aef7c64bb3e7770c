#include "platform/sound/buffer_target.h"

#include <algorithm>
#include <cstdint>

namespace plat {

namespace {

// About 3 ms: how often the server asks for more.
constexpr int kRequestFrames = 128;

}  // namespace

bool BufferTarget::ranDry(Clock::time_point now) {
    if (now < settlesAt_ || ms_ >= kMostMs) return false;
    ms_ = std::min(ms_ * 2, kMostMs);
    settlesAt_ = now + kSettle;
    return true;
}

pa_buffer_attr playbackBuffer(int ms, int rate, int frameBytes) {
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(rate * ms / 1000 * frameBytes);
    // Left to the server: PulseAudio's is all its queue holds, less a request.
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(kRequestFrames * frameBytes);
    attr.fragsize = static_cast<uint32_t>(-1);
    return attr;
}

}  // namespace plat
