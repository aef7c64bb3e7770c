/*
 * Draws the screen of the current flow mode, then shows the "?" label on every screen.
 */
#include "flow/blackjack.h"

void Blackjack::display() {
    if (flow.mode == Betting) bettingScreen();
    if (flow.mode == DealFirstCards) playingTable();
    if (flow.mode == OptionsMenu) optionsPage();
    if (flow.mode == OpeningScreen) openingscreen();
    ctl.lblMenu->Visible = true;
}
