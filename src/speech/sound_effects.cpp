#include "flow/blackjack.h"

namespace {

bool effectsOff(const FlowState& flow) {
    return flow.preferences[EffectsOff] != 0;
}

}  // namespace

void Blackjack::playit() {
    if (effectsOff(flow)) return;
    svc.sound.play(engine.tempFolder + "card.wav", true);
}

void Blackjack::playit2(std::string q) {
    if (effectsOff(flow)) return;
    if (q.size() == 1) {
        int n = static_cast<int>(svc.random.Rnd() * 4) + 1;
        if (n > 4) n = 4;
        q += "-" + std::to_string(n);
    }
    // Only the riffle plays on beside the shuffle animation; every other
    // effect is heard out before the game goes on.
    svc.sound.play(engine.tempFolder + q + ".wav", q != "ripple");
}
