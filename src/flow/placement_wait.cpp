#include "flow/blackjack.h"

namespace {

// Short against the time a phrase takes, long against placing a small file.
constexpr int kPlacementPollMs = 10;

}  // namespace

void Blackjack::awaitPlacement() {
    if (!placementDue_ && !placementStalled_) return;
    if (svc.files.placed()) {
        placementDue_ = false;
        placementStalled_ = false;
        return;
    }
    if (!placementDue_) return;
    // Held through the host, so that the window stays drawn; bounded both by
    // the pauses asked for and by the clock, whichever a busy machine makes
    // come first.
    const double start = svc.host.Elapsed();
    int waited = 0;
    while (!svc.files.placed()) {
        const double elapsed = svc.host.Elapsed() - start;
        if (waited >= kPlacementWaitMs || elapsed * 1000 >= kPlacementWaitMs) {
            // A disk that hangs on the very placing: the game speaks on, and
            // waits again only once it has caught up.
            placementDue_ = false;
            placementStalled_ = true;
            return;
        }
        svc.host.Sleep(kPlacementPollMs);
        waited += kPlacementPollMs;
    }
    placementDue_ = false;
}
