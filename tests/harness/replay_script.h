#pragma once

#include <iosfwd>

#include "harness/harness.h"

namespace harness {

// Runs a replay script against a started harness, writing the transcript to
// `out` as it happens. Returns the exit status: 0 when the script ran to its
// end or the program ended, 2 for a bad script line (reported on `err`), 1
// for a failed wait or a confirmation box with no answer.
int runScript(std::istream& script, std::ostream& out, std::ostream& err, Harness& h);

}  // namespace harness
