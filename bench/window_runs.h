#pragma once

#include <functional>

// The measurements the window benchmark makes in a process of their own, each
// printing "figure value" lines on standard output. Both need a QApplication.
namespace bench {

// The real program's window and services on the title and then the betting
// screen, each left alone for `idleSeconds`. Returns the exit status.
int runIdleWindow(int idleSeconds);

// A long game replayed over the test harness while the real canvas, shown
// full-screen, paints every change. Returns the exit status.
int runLongGame(int rounds);

// Runs the event loop for `ms` milliseconds.
void runEventsFor(int ms);
// Runs the event loop until `done` is true, looking every 50 ms; false when
// `timeoutMs` passed first.
bool runEventsUntil(const std::function<bool()>& done, int timeoutMs);

}  // namespace bench
