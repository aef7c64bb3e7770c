// Phase blocks, operations and click handlers whose behaviour comes with the
// later parts of the game. Each does nothing yet, so the tick's chain and its
// order stand and can be tested as they are.
#include "flow/blackjack.h"

void Blackjack::imgSplash_Click() {}
void Blackjack::lblMenu_Click() {}
void Blackjack::lstMenu_Click() {}
void Blackjack::lstMenu_KeyDown(int /*KeyCode*/, int /*Shift*/) {}
void Blackjack::lstMenu2_Click() {}
void Blackjack::picbox_Click() {}
