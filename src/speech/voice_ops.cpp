/*
 * Speaks through the voice service and steps through the installed voices and five speeds, each
 * wrapping around, announcing every change. Both change paths empty the speech queue before the
 * announcement is spoken.
 */
#include "flow/blackjack.h"

namespace {

const char* speedName(int step) {
    switch (step) {
        case 0:
            return "very slow";
        case 1:
            return "slow";
        case 2:
            return "normal";
        case 3:
            return "fast";
        case 4:
            return "very fast";
        default:
            return "";
    }
}

}  // namespace

// Speech never cuts what is being said: new text waits behind it. Nothing
// is said before the game it may tell of is in place.
void Blackjack::sayit(const std::string& say) {
    awaitPlacement();
    svc.voice->Speak(say, false);
    // sayit passes false to Speak and sayit2 passes true; only sayit counts speakSyncNext down, by
    // one, and only while it is above 0.
    if (engine.speakSyncNext > 0) engine.speakSyncNext -= 1;
}

void Blackjack::sayit2(const std::string& say) {
    awaitPlacement();
    svc.voice->Speak(say, true);
}

void Blackjack::changevoice(int backwards) {
    int last = svc.voice->Count() - 1;
    // backwards of 0 steps forward and any other value steps back; the index wraps at both ends,
    // so with 3 voices 2 goes on to 0 and 0 goes back to 2.
    engine.voiceIndex += backwards == 0 ? 1 : -1;
    if (engine.voiceIndex > last) engine.voiceIndex = 0;
    if (engine.voiceIndex < 0) engine.voiceIndex = last;
    svc.voice->selectVoice(engine.voiceIndex);
    std::string name = svc.voice->GetDescription(engine.voiceIndex);
    engine.speechQueue.clear();
    sayit("Voice changed to " + name);
}

void Blackjack::changespeed() {
    engine.speechSpeed += 1;
    // The step wraps from 4 back to 0: step 0 gives rate -4, step 2 gives rate 0 and step 4 gives
    // rate 4.
    if (engine.speechSpeed > 4) engine.speechSpeed = 0;
    svc.voice->setRate((engine.speechSpeed - 2) * 2);
    engine.speechQueue.clear();
    sayit(std::string("Speed changed to ") + speedName(engine.speechSpeed));
}
