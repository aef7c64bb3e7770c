/*
 * Handles the betting screen. Left and Right move a highlight band over the four seats, Up and
 * Down change the selected seat's bet in steps of 2 chips, Space reads the chips and bet aloud,
 * and Enter starts the deal. Clicking a bet label selects that seat and places + and - buttons
 * under it. Everything spoken is added to engine.speechQueue.
 */
#include "flow/blackjack.h"
#include "screens/bet_caption.h"
#include "speech/sound_names.h"

// The highlight over the selected seat's box.
void Blackjack::highlightSeat(int drawMode) {
    // The band copies the selected box's geometry, so it follows whichever seat table.selection
    // names at the time of the call.
    plat::Control& band = *ctl.shpSel;
    const plat::Control& box = ctl.shpArea(table.selection);
    band.Top = box.Top;
    band.Left = box.Left;
    band.Width = box.Width;
    band.Height = box.Height;
    band.DrawMode = drawMode;
    band.ZOrder(1);
    band.Visible = true;
}

BlockResult Blackjack::bettingKeys() {
    if (KeyCode > 0) resetKeyPictures();
    const bool single = table.playerMode == SinglePlayer;
    // n is the seat number 1 to 4. A negative selection means no seat is chosen, and the Up, Down
    // and Space branches check for it.
    const int n = table.selection + 1;
    auto chipsOf = [&](int seat) { return table.chips[seat]; };
    auto betOf = [&](int seat) -> int& { return table.bet[seat]; };
    std::string& queue = engine.speechQueue;

    if (KeyCode == vk::Left || KeyCode == vk::Right) {
        // Wraps around the four seats. From no selection, Left lands on index 3 and Right on index
        // 0.
        table.selection += KeyCode == vk::Left ? -1 : 1;
        if (table.selection < 0) table.selection = 3;
        if (table.selection > 3) table.selection = 0;
        const int seat = table.selection + 1;
        highlightSeat(plat::drawmode::Whiteness);
        bool betLine = true;
        if (single) {
            if (!table.soloHand) queue += "hand " + std::to_string(seat);
        } else {
            queue += "player " + std::to_string(seat);
            // With under 2 chips a seat cannot bet even one step, so it is announced as out and no
            // bet is read.
            if (chipsOf(seat) >= 2) {
                queue += "\tyou have " + std::to_string(chipsOf(seat)) + " chips";
            } else {
                queue += " is out of the game";
                betLine = false;
            }
        }
        if (betLine) queue += "\tThe current bet is " + std::to_string(betOf(seat));
    } else if (KeyCode == vk::Up && table.selection >= 0) {
        // In single-player mode every hand draws on seat 1's chips. With 10 chips and bets of 4,
        // 4, 0 and 0 the sum is 8, so a raise to 10 in total is allowed, but the next one (12 >
        // 10) is refused.
        const long long sum = static_cast<long long>(betOf(1)) + betOf(2) + betOf(3) + betOf(4);
        if (betOf(n) >= 100) {
            playit2(effect::Limit);
            queue += "The maximum bet is 100 chips";
        } else if (single && sum + 2 > chipsOf(1)) {
            playit2(effect::Limit);
        } else if (!single && chipsOf(n) < betOf(n)) {
            // Nothing: the betting screen keeps a bet within its seat's chips.
        } else if (!single && chipsOf(n) < betOf(n) + 2) {
            // Example: with 5 chips and a bet of 4, 5 < 6, so the raise is refused.
            playit2(effect::Limit);
            queue += "Maximum bet";
        } else {
            betOf(n) += 2;
            queue += std::to_string(betOf(n));
            ctl.lblBet(table.selection).setCaption(betCaption(betOf(n)));
        }
    } else if (KeyCode == vk::Down && table.selection >= 0 && betOf(n) >= 2) {
        betOf(n) -= 2;
        queue += std::to_string(betOf(n));
        ctl.lblBet(table.selection).setCaption(betCaption(betOf(n)));
    } else if (KeyCode == vk::Space) {
        if (!single && table.selection < 0) {
            for (int i = 1; i <= 4; ++i) {
                queue += "\tPlayer " + std::to_string(i) + "\tyou have " +
                         std::to_string(chipsOf(i)) + " chips";
            }
        } else {
            const int chips = single ? chipsOf(1) : chipsOf(n);
            // With no seat chosen, the bet is read as 0 rather than through n.
            const int bet = table.selection < 0 ? 0 : betOf(n);
            queue += "You have " + std::to_string(chips) + " chips\tThe current bet is " +
                     std::to_string(bet) +
                     "\tuse the up or down arrow keys to change the size of your bet, then "
                     "press the enter key to deal the cards. ";
        }
    } else if (KeyCode == vk::Enter) {
        if (betOf(1) + betOf(2) + betOf(3) + betOf(4) == 0) {
            queue +=
                "You haven't placed any bets. Use the up or down arrow keys to change the size of "
                "your bet, then press the enter key to deal the cards.";
        } else {
            flow.mode = DealFirstCards;
            table.currentHand = 0;
            sayit2("Dealing the cards");
            display();
            // soloHand is true only when a single player bets on hand 1 alone. It then stops hand
            // numbers from being spoken.
            table.soloHand =
                single && betOf(1) > 0 && betOf(2) == 0 && betOf(3) == 0 && betOf(4) == 0;
        }
    }
    return BlockResult::Continue;
}

void Blackjack::lblBet_Click(int Index) {
    if (flow.mode != Betting || Index < 0 || Index > 3) return;
    table.selection = Index;
    const int n = Index + 1;
    highlightSeat(plat::drawmode::MergePenNot);
    std::string& queue = engine.speechQueue;
    // A click replaces any queued speech, whereas the arrow keys add to it.
    queue.clear();
    if (table.playerMode == SinglePlayer) {
        if (!table.soloHand) queue = "Hand " + std::to_string(n);
    } else {
        queue = "Player " + std::to_string(n);
        if (table.chips[n] >= 2) {
            queue += "\tyou have " + std::to_string(table.chips[n]) + " chips";
        }
    }
    // The bet is read even for a player with under 2 chips, unlike the arrow keys.
    queue += "\tThe current bet is " + std::to_string(table.bet[n]);
    engine.speechBusy = 0;

    const plat::Control& band = *ctl.shpSel;
    const plat::Control& betLabel = ctl.lblBet(Index);
    plat::Control& plus = ctl.lblOptMenu(2);
    plat::Control& minus = ctl.lblOptMenu(3);
    plus.setCaption("+");
    minus.setCaption("-");
    for (plat::Control* button : {&plus, &minus}) {
        button->Width = band.Width / 4;
        button->Top = betLabel.Top + betLabel.Height;
        button->ZOrder(0);
        button->Visible = true;
    }
    // Each button is inset 600 units from its own side of the band.
    plus.Left = band.Left + 600;
    minus.Left = band.Left + band.Width - minus.Width - 600;
}
