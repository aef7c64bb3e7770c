/*
 * Keeps the mode from before the event so that recover can restore it, and returns false after any
 * caught fault.
 */
#include "event_guard.h"

#include <exception>

#include "flow/blackjack.h"

bool EventGuard::run(const char* what, const std::function<void()>& event) {
    const int modeBefore = form_.flow.mode;
    try {
        event();
        return true;
    } catch (const std::exception& e) {
        form_.logFault(what, e.what());
    } catch (...) {
        form_.logFault(what, "a fault of unknown kind");
    }
    recover(modeBefore);
    return false;
}

void EventGuard::recover(int modeBefore) {
    form_.flow.keyBuffer.clear();
    // A mode that isGamePhase accepts is kept, even when the faulting event changed it.
    if (!isGamePhase(form_.flow.mode)) form_.flow.mode = modeBefore;
}
