#include "event_guard.h"

#include <exception>

#include "flow/blackjack.h"

std::string faultLogPath(const Blackjack& form) {
    return plat::faultLogIn(form.engine.tempFolder);
}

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
