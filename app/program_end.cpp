#include "program_end.h"

#include <cstdio>
#include <cstdlib>

#include "flow/blackjack.h"

void endNow(int status) {
    // Not every stream: a writer held in the middle of a write may hold its
    // stream's lock for good.
    std::fflush(stdout);
    std::_Exit(status);
}

int leaveProgram(Blackjack& form, int status) {
    if (!form.waitAtTheEnd()) endNow(status);
    return status;
}
