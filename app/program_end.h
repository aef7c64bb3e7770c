#pragma once

class Blackjack;

// Leaves at once with `status`, running nothing the program set up to run
// at its end: no destructor, no handler of the libraries, no thread of the
// game left to use them as they are torn down. Standard output is flushed;
// standard error never holds anything back.
[[noreturn]] void endNow(int status);

// The program's last word on the writer: `status` once it has nothing left
// to write, within the end's bound; a writer still at work then is left to
// the system, and the program ends at once with endNow().
int leaveProgram(Blackjack& form, int status);
