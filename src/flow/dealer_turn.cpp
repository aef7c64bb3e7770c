/*
 * Plays the dealer's hand and settles the round. If any seat is still live, the dealer turns the
 * hole card, resolves a soft total and draws until the rules say stand. A European dealer with
 * blackjack draws nothing. With no live seat, only the American dealer shows the hole card.
 * Settlement then resolves the round, and RoundOver waits for Enter to deal again.
 */
#include "flow/blackjack.h"
#include "speech/sound_names.h"
#include "table/dealer_rules.h"

bool Blackjack::handIsLive(int h) const {
    return isLiveHand(table, h);
}

// This is redone before every draw decision, so the draw rule always sees the total after the
// latest card.
void Blackjack::dealerSoftConversion() {
    int& total = table.dealerHand[0];
    total = softConvertedTotal(total, table.isSoft[kDealer]);
}

BlockResult Blackjack::dealerTurn() {
    layoutHandsForDealer();
    if (handIsLive(1) || handIsLive(2) || handIsLive(3) || handIsLive(4)) {
        // With an ace up, the European dealer shows the insurance display before turning the hole
        // card.
        if (table.european && cardValue(table.dealerHand[1]) == 1) showInsuranceForDealer();
        turnholecard();
        dealerSoftConversion();
        if (houseHasWonBeforeDrawing(table)) playit2(effect::HouseWins);
        // A European dealer's blackjack ends the turn: nothing is drawn or said.
        if (!(table.european && table.isBlackjack[kDealer])) dealerDrawsAndStands();
    } else if (!table.european) {
        showHoleCardWhereItLies();
    }
    flow.mode = Settlement;
    return BlockResult::ToPump;
}

// With no hand to play against, the American dealer only shows the hidden
// card, without a total; the European dealer keeps a single card.
void Blackjack::showHoleCardWhereItLies() {
    const HandRow& dealer = table.dealerHand;
    plat::Control& hole = ctl.imgCard(cardpic::DealerHole);
    hole.LoadPicture(cardPicture(dealer[2]));
    hole.ZOrder(0);
    hole.Visible = true;
    hole.Refresh();
    playit();
    sayit2("The dealer's hidden card is " + cardWords(dealer[2]));
}

void Blackjack::dealerDrawsAndStands() {
    const HandRow& dealer = table.dealerHand;
    while (true) {
        dealerSoftConversion();
        if (!dealerMustDraw(dealer)) break;
        drawacard();
    }
    // On a bust the method returns before the stand sentence, so nothing is queued to be said.
    if (dealer[0] > 21) {
        // The card that bust the dealer has said so already.
        playit2(effect::DealerBust);
        return;
    }
    if (dealer[0] == 21) playit2(effect::HouseWins);
    engine.speechQueue = "The dealer stands on " + std::to_string(dealer[0]);
}

BlockResult Blackjack::settleRound() {
    resolve();
    keepRound();
    // If resolve has sent the game back to the opening screen, the next-hand prompt is not added.
    if (flow.mode == OpeningScreen) return BlockResult::ToPump;
    flow.mode = RoundOver;
    engine.speechQueue += "\tPress the enter key for the next hand.";
    return BlockResult::ToPump;
}

BlockResult Blackjack::roundOverKeys() {
    if (KeyCode == vk::Space) {
        if (table.playerMode == SinglePlayer) {
            engine.speechQueue = flow.lastPrompt;
        } else {
            engine.speechQueue.clear();
            for (int i = 1; i <= 4; ++i) {
                // Only seats that had a bet this round have their chips read out.
                if (table.bet[i] <= 0) continue;
                engine.speechQueue += "\tp" + std::to_string(i) + "\tyou have " +
                                      std::to_string(table.chips[i]) + " chips";
            }
        }
    } else if (KeyCode == vk::Enter) {
        newround();
    }
    return BlockResult::ToPump;
}
