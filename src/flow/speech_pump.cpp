#include "flow/blackjack.h"

void Blackjack::speechPump() {
    if (flow.voiceMuted) {
        engine.speechQueue.clear();
        engine.speechBusy = 0;
        return;
    }
    engine.speechBusy = svc.voice->RunningState();
    if (!engine.speechQueue.empty() && engine.speechBusy == plat::Voice::Done) {
        std::string& queue = engine.speechQueue;
        if (queue[0] == '\t') queue.erase(0, 1);
        size_t tab = queue.find('\t');
        if (tab == std::string::npos) {
            engine.currentPhrase = queue;
            queue.clear();
        } else {
            engine.currentPhrase = queue.substr(0, tab);
            queue.erase(0, tab + 1);
        }
        // An empty phrase costs the rest of this tick, keeping the voice count
        // up and a pending synchronous flag for the phrase after it.
        if (engine.currentPhrase.empty()) return;
        if (engine.speakSyncNext > 0) {
            sayit2(engine.currentPhrase);
        } else {
            sayit(engine.currentPhrase);
        }
        engine.speakSyncNext = 0;
    }
    if (engine.speechBusy > 0) engine.speechBusy -= 1;
}
