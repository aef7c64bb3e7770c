#include "event_guard.h"

#include <exception>

#include "flow/blackjack.h"

namespace {

bool isGamePhase(int mode) {
    switch (mode) {
        case Startup:
        case OpeningScreen:
        case BetweenRounds:
        case OptionsMenu:
        case ResumePending:
        case NewGameDialog:
        case Help:
        case Betting:
        case DealFirstCards:
        case DealSecondCards:
        case DealComplete:
        case Insurance:
        case PlayerTurn:
        case DealerTurn:
        case Settlement:
        case RoundOver:
            return true;
        default:
            return false;
    }
}

}  // namespace

EventGuard::EventGuard(Blackjack& form, plat::FaultLog log) : form_(form), log_(std::move(log)) {}

bool EventGuard::run(const char* what, const std::function<void()>& event) {
    const int modeBefore = form_.flow.mode;
    try {
        event();
        return true;
    } catch (const std::exception& e) {
        log_.write(what, e.what());
    } catch (...) {
        log_.write(what, "a fault of unknown kind");
    }
    recover(modeBefore);
    return false;
}

void EventGuard::recover(int modeBefore) {
    form_.flow.keyBuffer.clear();
    if (!isGamePhase(form_.flow.mode)) form_.flow.mode = modeBefore;
}
