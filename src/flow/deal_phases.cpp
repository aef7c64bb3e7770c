/*
 * Runs the deal, then the insurance phase. dealOneCard steps through seats 1 to 4 and the dealer,
 * who is hand 5, and moves `mode` on after each pass. insuranceCheck runs once the cards are out.
 * It goes straight to play when the up card is no ace, and speaks past insurance when no one can
 * afford it. Otherwise it shows the banner and leaves the keys to insuranceKeys. That method picks
 * a seat, turns its insurance on or off, and on Enter either settles a dealer blackjack or starts
 * the players' turns.
 */
#include "flow/blackjack.h"
#include "speech/sound_names.h"

BlockResult Blackjack::dealOneCard() {
    // After hand 5 the count wraps to 1 and the phase moves one step. For example, 5 becomes 6, is
    // reset to 1, and DealFirstCards becomes DealSecondCards.
    table.currentHand += 1;
    if (table.currentHand > 5) {
        table.currentHand = 1;
        flow.mode += 1;
    }
    // A seat with no bet is counted but gets no card. The dealer, hand 5, is always dealt.
    if (table.bet[table.currentHand] > 0 || table.currentHand == 5) deal();
    return BlockResult::Continue;
}

// Twice what a hand can still stake on insurance (halves of odd bets stay
// exact this way): in a one-player game the pool less every bet and the
// halves already insured, in a game of players the seat's chips less its bet.
long long Blackjack::insuranceRoomTwice(int hand) const {
    // The whole pool is chips[1], whichever hand asks. For example, with 100 chips, bets of 20 and
    // 15, and the 20 insured, the result is 200 − 40 − 30 − 20 = 110, so the bet of 15 can still
    // be insured.
    if (table.playerMode == SinglePlayer) {
        long long free2 = 2LL * table.chips[1];
        for (size_t i = 1; i <= 4; ++i) {
            free2 -= 2LL * table.bet[i];
            if (table.insured[i]) free2 -= table.bet[i];
        }
        return free2;
    }
    return 2LL * (table.chips[hand] - table.bet[hand]);
}

BlockResult Blackjack::insuranceCheck() {
    flow.mode = PlayerTurn;
    table.currentHand = 0;
    // dealerHand[1] is the up card, and a value of 1 is an ace. Any other card leaves `mode` at
    // PlayerTurn with no hand chosen.
    if (cardValue(table.dealerHand[1]) != 1) return BlockResult::Continue;
    table.isSoft[5] = true;

    bool nobodyCanAfford = false;
    std::string message;
    if (table.playerMode == SinglePlayer) {
        int smallest = 0;
        // If even the smallest positive bet will not fit the pool, no hand can be insured.
        for (size_t i = 1; i <= 4; ++i) {
            const int b = table.bet[i];
            if (b > 0 && (smallest == 0 || b < smallest)) smallest = b;
        }
        nobodyCanAfford = smallest > insuranceRoomTwice(1);
        message =
            "The dealer has an ace showing. At this point, I would normally ask if you wanted to "
            "take insurance. However, as you haven't got enough chips to cover the insurance bet, "
            "we'll play on.";
    } else {
        int seats = 0;
        // Counts the seats whose bet is no more than twice the chips they have free.
        for (int i = 1; i <= 4; ++i) {
            if (table.bet[i] <= insuranceRoomTwice(i)) seats += 1;
        }
        nobodyCanAfford = seats == 0;
        message =
            "The dealer has an ace showing. At this point, I would normally ask if you wanted to "
            "take insurance. However, as no player has enough chips to cover the insurance bet, "
            "we'll play on.";
    }
    if (nobodyCanAfford) {
        // Closing the phase with an Enter of our own still lets the American
        // dealer look at the hole card.
        sayit2(message);
        Form_KeyDown(vk::Enter, 0);
        // Form_KeyDown only fills the key buffer. The Enter queued above is therefore read once
        // the Insurance phase handles keys, where its Enter branch hides the banner and checks the
        // hole card.
        flow.mode = Insurance;
        return BlockResult::ToPump;
    }
    ctl.lblInsurance->Visible = true;
    showinsurance();
    engine.speechQueue =
        "The dealer has an ace showing, would you like to take insurance?\tUse the left and right "
        "arrow keys to select the hand and the up and down arrow keys to select insurance. When "
        "all insurance decisions have been made, press the enter key.";
    flow.lastPrompt = engine.speechQueue;
    flow.mode = Insurance;
    // No seat is chosen yet, so Up and Down do nothing until Left or Right picks one.
    table.selection = -1;
    return BlockResult::ToPump;
}

BlockResult Blackjack::insuranceKeys() {
    if (KeyCode > 0) resetKeyPictures();
    // The seat number is taken before Left or Right moves the selection, and only Up and Down use
    // it. Selection 0 is seat 1.
    const int n = table.selection + 1;
    std::string& queue = engine.speechQueue;
    const char* const kCannot = "You don't have enough chips to insure this hand";

    if (KeyCode == vk::Left || KeyCode == vk::Right) {
        table.selection += KeyCode == vk::Left ? -1 : 1;
        // The selection wraps both ways. From no seat (−1), Left gives 3 and Right gives 0, and
        // Left at 0 also gives 3.
        if (table.selection < 0) table.selection = 3;
        if (table.selection > 3) table.selection = 0;
        const int seat = table.selection + 1;
        ctl.shpSel->FillColor = plat::rgb(255, 255, 0xCF);
        highlightSeat(plat::drawmode::CopyPen);
        const HandRow& row = table.hands[seat];
        if (table.playerMode == SinglePlayer) {
            if (!table.soloHand) queue += "hand " + std::to_string(seat);
        } else {
            queue += "Player " + std::to_string(seat);
        }
        queue += "\tThe current bet is " + std::to_string(table.bet[seat]);
        queue += "\tyour cards are " + cardWords(row[1]) + " and " + cardWords(row[2]);
        // A bet of 30 needs 15 in insurance. If twice the free room is only 28, then 30 > 28 and
        // the hand is told it cannot be insured.
        if (table.bet[seat] > insuranceRoomTwice(seat)) {
            queue += std::string("\t") + kCannot;
        } else {
            queue +=
                "\tUse the up and down arrow keys to select insurance. When all insurance "
                "decisions have been made, press the enter key.";
        }
        flow.lastPrompt = queue;
    } else if (KeyCode == vk::Up || KeyCode == vk::Down) {
        if (table.selection < 0) return BlockResult::EndTick;
        bool& insured = table.insured[n];
        // The chips are checked only when insurance is turned on, so taking it off always works.
        if (!insured && table.bet[n] > insuranceRoomTwice(n)) {
            playit2(effect::Limit);
            queue += kCannot;
            return BlockResult::ToPump;
        }
        insured = !insured;
        plat::Control& marker = ctl.shpInsurance(table.selection);
        if (insured) {
            queue += "yes ";
            const plat::Control& caption = ctl.lblPlayer(table.selection);
            // The marker is centred under the player's caption and sits across the lower edge of
            // the insurance banner.
            marker.Left = caption.Left + (caption.Width - marker.Width) / 2;
            marker.Top = ctl.lblInsurance->Top + ctl.lblInsurance->Height - marker.Height / 2;
            marker.Visible = true;
        } else {
            queue += "no ";
            marker.Visible = false;
        }
    } else if (KeyCode == vk::Space) {
        queue += flow.lastPrompt;
    } else if (KeyCode == vk::Enter) {
        for (int i = 0; i <= 4; ++i) ctl.imgKey(i).Visible = false;
        for (int i = 17; i <= 19; ++i) ctl.lblOptMenu(i).Visible = false;
        auto closeBanner = [&] {
            ctl.lblInsurance->Visible = false;
            ctl.lblInsurance->Refresh();
        };
        auto hideMarkers = [&] {
            for (int i = 0; i <= 3; ++i) ctl.shpInsurance(i).Visible = false;
        };
        // Under European rules the hole card is not checked here, so Enter only closes the banner
        // and returns to play.
        if (table.european) {
            flow.mode = PlayerTurn;
            table.selection = -1;
            closeBanner();
            hideMarkers();
            return BlockResult::ToPump;
        }
        const int hole = table.dealerHand[2];
        const int value = cardValue(hole);
        engine.speakSyncNext = 1;
        // With an ace up, a hole card worth 10 is a dealer blackjack. The card is shown and the
        // round goes straight to settlement, with the banner still showing.
        if (value == 10) {
            plat::Control& card = ctl.imgCard(cardpic::DealerHole);
            card.LoadPicture(cardPicture(hole));
            card.ZOrder(0);
            card.Refresh();
            sayit2("The dealer has blackjack");
            playit2(effect::HouseWins);
            flow.mode = Settlement;
            return BlockResult::ToPump;
        }
        closeBanner();
        sayit2("The dealer does not have blackjack");
        hideMarkers();
        flow.mode = PlayerTurn;
        table.selection = -1;
    }
    return BlockResult::Continue;
}
