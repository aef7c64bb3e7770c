/*
 * Routes a click on an option label by the current mode. The options page handles its own labels.
 * The new-game dialog picks single or multi player with labels 2 and 3, and stands in for Escape
 * and Enter with labels 4 and 5. Betting maps labels 2 and 3 to Up and Down, and a finished round
 * takes any click as Enter.
 */
#include "flow/blackjack.h"

namespace {

constexpr plat::Colour kRed = plat::rgb(255, 0, 0);

}  // namespace

void Blackjack::lblOptMenu_Click(int Index) {
    switch (flow.mode) {
        case OptionsMenu:
            optionsLabelClick(Index);
            break;
        case NewGameDialog:
            if (Index == 2 || Index == 3) {
                // Label 2 gives selection 0 for single player and label 3 gives 1 for multi
                // player.
                table.selection = Index - 2;
                centreTick(ctl.imgTick(0), ctl.lblOptMenu(Index));
                engine.speakSyncNext = 0;
                sayit(Index == 2 ? "Single player game" : "Multi player game");
            } else if (Index == 4 || Index == 5) {
                Form_KeyDown(Index == 4 ? vk::Escape : vk::Enter, 0);
                plat::Control& label = ctl.lblOptMenu(Index);
                label.ForeColor = kRed;
                label.Refresh();
            }
            break;
        case Betting:
            // The "+" and "-" buttons; the legend's captions share their labels.
            if (Index == 2) {
                Form_KeyDown(vk::Up, 0);
            } else if (Index == 3) {
                Form_KeyDown(vk::Down, 0);
            }
            break;
        case RoundOver:
            Form_KeyDown(vk::Enter, 0);
            break;
        default:
            break;
    }
}
