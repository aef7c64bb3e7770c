/*
 * Drops a phrase's quiet opening across its pieces, remembering between calls how much more may
 * go.
 */
#include "platform/sound/leading_silence.h"

#include <cstdlib>

namespace plat {

size_t LeadingSilence::skip(const int16_t* samples, size_t count) {
    if (over_) return 0;
    for (size_t i = 0; i < count; ++i) {
        // A spent allowance also ends skipping, so a phrase at volume 0 loses only maxSkip
        // samples.
        if (left_ == 0 || std::abs(static_cast<int>(samples[i])) > kThreshold) {
            over_ = true;
            return i;
        }
        --left_;
    }
    return count;
}

}  // namespace plat
