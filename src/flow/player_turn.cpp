/*
 * Runs each hand's decisions. The player moves among five buttons with Left and Right and acts
 * with Enter or a click. carryOutChoice then chains the steps a choice leads to until one ends.
 * nextHandStep moves to the next hand that must still decide, passing over hands at 21, and hands
 * play to the dealer when nextplayer returns 5. spareChips checks a double or split against the
 * chips not yet staked.
 */
#include "flow/blackjack.h"
#include "platform/rounding.h"
#include "screens/table_area.h"
#include "speech/sound_names.h"
#include "table/hand_rules.h"

namespace {

const char* const kChoiceNames[] = {"Hit", "Stand", "Double", "Surrender", "Split"};

enum Choice { Hit = 0, Stand = 1, Double = 2, Surrender = 3, Split = 4 };

}  // namespace

// What the hand being played could still stake on a double or a split.
long long Blackjack::spareChips(int hand) const {
    // In single player, seat 1's chips back every hand. Each hand's bet, half of it for insurance,
    // and one more bet each for a double or split are taken off. For example, 100 chips with two
    // bets of 10, the first doubled, leaves 100-10-10-10 = 70.
    if (table.playerMode == SinglePlayer) {
        long long spare = table.chips[1];
        for (size_t i = 1; i <= 4; ++i) {
            const int bet = table.bet[i];
            spare -= bet;
            if (table.insured[i]) spare -= plat::CInt(bet / 2.0);
            if (table.isDoubled[i]) spare -= bet;
            if (table.isSplit[i]) spare -= bet;
        }
        return spare;
    }
    // With several players each seat has its own chips, so only this hand's bet and its insurance
    // count. For example, 50 chips, a bet of 15 and insurance give 27.5 before CInt.
    double spare = static_cast<double>(table.chips[hand]) - table.bet[hand];
    if (table.insured[hand]) spare -= table.bet[hand] / 2.0;
    return plat::CInt(spare);
}

BlockResult Blackjack::firstHandTurn() {
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    // The player labels are widened to the table area before the first hand is chosen.
    for (int i = 0; i <= 3; ++i) ctl.lblPlayer(i).Width = static_cast<float>(area.width);
    nextHandStep();
    return BlockResult::ToPump;
}

void Blackjack::nextHandStep() {
    while (true) {
        ctl.imgScore->Visible = false;
        const int next = nextplayer();
        table.currentHand = next;
        if (next == 5) {
            flow.mode = DealerTurn;
            return;
        }
        HandRow& row = table.hands[next];
        // A soft 11 counts its ace as 11, which makes 21.
        if (row[0] == 11 && table.isSoft[next]) row[0] = 21;
        // A blackjack has been announced and does not decide.
        if (row[0] != 21) return;
    }
}

BlockResult Blackjack::playerTurnKeys() {
    const int h = table.currentHand;
    // Only hands 1 to 4 take decisions; any other hand ignores keys.
    if (h < 1 || h > 4) return BlockResult::ToPump;

    if (KeyCode == vk::Left || KeyCode == vk::Right) {
        // Buttons 0–4 are plain and 5–9 are their lit copies. A hidden Split button stops the
        // choices at Surrender, and a hidden Double at Stand, unless the current selection is that
        // very button.
        int last = 4;
        if (!ctl.imgOption(4).Visible && table.selection != Split) last = 3;
        if (!ctl.imgOption(2).Visible && table.selection != Double) last = 1;
        table.selection += KeyCode == vk::Left ? -1 : 1;
        if (table.selection < 0) table.selection = last;
        if (table.selection > last) table.selection = 0;
        // Every button up to last is shown plain, then only the chosen one's lit copy is shown on
        // top.
        for (int c = 0; c <= last; ++c) {
            ctl.imgOption(c).Visible = true;
            ctl.imgOption(c + 5).Visible = false;
        }
        plat::Control& lit = ctl.imgOption(table.selection + 5);
        lit.Visible = true;
        lit.ZOrder(0);
        engine.speechQueue = kChoiceNames[table.selection];
    } else if (KeyCode == vk::Space) {
        engine.speechQueue = flow.lastPrompt;
    } else if (KeyCode == vk::Enter && table.selection >= 0) {
        for (int i = 0; i <= 9; ++i) {
            ctl.imgOption(i).Visible = false;
            ctl.imgOption(i).Refresh();
        }
        carryOutChoice(h);
    }
    return BlockResult::ToPump;
}

// A split goes on with a hit, a hit of 21 or more on a split hand with a
// stand, and the stand of a first half with the hit of the second: each
// choice says which comes next, or none.
void Blackjack::carryOutChoice(int h) {
    // A returned -1 ends the chain. For example, Split gives Hit on the first half. A 21 there on
    // a split hand gives Stand, which plays the second half and gives Hit again.
    int choice = table.selection;
    while (choice >= 0) {
        switch (choice) {
            case Split:
                choice = splitChoice(h);
                break;
            case Hit:
                choice = hitChoice(h);
                break;
            case Double:
                doubleChoice(h);
                return;
            case Stand:
                choice = standChoice(h);
                break;
            case Surrender:
                surrenderChoice(h);
                return;
            default:
                return;
        }
        // The chained choice becomes the selection, so later steps and the buttons see it.
        if (choice >= 0) table.selection = choice;
    }
}

int Blackjack::splitChoice(int h) {
    // A split needs a second full bet that is not yet staked.
    if (spareChips(h) < table.bet[h]) {
        playit2(effect::Limit);
        sayit2("You haven't got enough chips to split this hand.");
        showoptions();
        return -1;
    }
    splitPair(table, h);
    showFirstHalf(h);
    sayit2("split 1");
    return Hit;
}

int Blackjack::hitChoice(int h) {
    const HandRow& row = table.hands[h];
    if (handIsFull(table, h)) {
        sayit2("This hand holds twelve cards and cannot take another.");
        showoptions();
        return -1;
    }
    drawacard();
    if (row[0] > 21) {
        playit2(effect::PlayerBust);
        sayit2("You are bust");
    }
    // Promoted after the bust test so that an ace with ten is announced as 21 and ends the hand.
    if (row[0] == 11 && table.isSoft[h]) table.hands[h][0] = 21;
    if (row[0] == 21) {
        playit2(effect::Cheer);
        sayit2("You have 21");
    }
    // Below 21 the hand goes on deciding.
    if (row[0] < 21) {
        showoptions();
        return -1;
    }
    // A split hand at 21 or over stands, which may move play to its second half.
    if (table.isSplit[h]) {
        showoptions();
        return Stand;
    }
    nextHandStep();
    return -1;
}

void Blackjack::doubleChoice(int h) {
    const HandRow& row = table.hands[h];
    if (spareChips(h) < table.bet[h]) {
        playit2(effect::Limit);
        sayit2("You haven't got enough chips to double on this hand.");
        showoptions();
        return;
    }
    table.isDoubled[h] = true;
    drawacard();
    if (row[0] > 21) {
        playit2(effect::PlayerBust);
        sayit2("You are bust");
    } else {
        countAceHigh(table, h);
        if (row[0] == 21) playit2(effect::Cheer);
        sayit2("You have " + std::to_string(row[0]));
    }
    nextHandStep();
}

int Blackjack::standChoice(int h) {
    countAceHigh(table, h);
    const int total = table.hands[h][0];
    if (total <= 21) sayit2("You stand on " + std::to_string(total));
    // When playSecondHalf reports a second half to play, it is shown and given its first hit;
    // otherwise play moves on.
    if (playSecondHalf(table, h)) {
        showSecondHalf(h);
        sayit2("split 2");
        return Hit;
    }
    nextHandStep();
    return -1;
}

void Blackjack::surrenderChoice(int h) {
    sayit2("Hand surrendered. You retain half your bet.");
    const bool playedOn = table.playerMode == SinglePlayer && table.soloHand;
    if (playedOn) sayit2("I will play my hand to see what would have happened");
    // What the pool keeps is rounded, half to even: an odd bet of 5 from 5
    // chips leaves 2.
    surrenderHand(table, h);
    nextHandStep();
}

void Blackjack::imgOption_Click(int Index) {
    if (flow.mode != PlayerTurn || Index < 0 || Index > 9) return;
    // A plain button and its lit copy map to the same choice.
    table.selection = Index >= 5 ? Index - 5 : Index;
    // The choice is carried out through Enter first. The lit button is then shown, its name
    // spoken, and the game pauses half a second.
    Form_KeyDown(vk::Enter, 0);
    plat::Control& plain = ctl.imgOption(table.selection);
    plat::Control& lit = ctl.imgOption(table.selection + 5);
    plain.Visible = false;
    lit.Visible = true;
    plain.Refresh();
    lit.Refresh();
    engine.currentPhrase = kChoiceNames[table.selection];
    sayit2(engine.currentPhrase);
    svc.host.Sleep(500);
}
