#include "flow/blackjack.h"

void Blackjack::display() {
    if (flow.mode == OpeningScreen) openingscreen();
    ctl.lblMenu->Visible = true;
}
