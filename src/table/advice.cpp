/*
 * Answers the hint and Hi-Lo keys with text in the speech queue, the same text as the prompt, and
 * a small popup list. hint picks a basic-strategy word from the pair, soft or hard table, going by
 * the player's current hand and the dealer's up card. hilo tallies the cards dealt so far from the
 * shoe. Pressing either key while the popup shows only hides it. showAdvicePopup lays out the list
 * for both.
 */
#include <algorithm>

#include "flow/blackjack.h"

namespace {

// hardAdvice has a rule for every total; softAdvice returns None for a soft total below 3, and
// adviceWord turns None into "hit".
enum Advice { None = 0, StandOn = 1, HitOn = 2, SurrenderOn = 3, DoubleOn = 4, SplitOn = 5 };

// Card values count an ace as 1, so the dealer's ace shows as up == 1.
bool sevenOrMoreOrAce(int up) {
    return up >= 7 || up == 1;
}

// Basic strategy for a pair, by the value of its cards; a later rule
// overrides an earlier one.
int pairAdvice(int card, int up) {
    // A pair of 8s or of aces matches no later rule and stays SplitOn against any up card; a pair
    // of 9s against a 7 becomes StandOn.
    int advice = SplitOn;
    if (card == 10) advice = StandOn;
    if (card == 9 && (up == 7 || up == 10 || up == 1)) advice = StandOn;
    if (card == 7 && (up >= 8 || up == 1)) advice = HitOn;
    if (card == 6 && sevenOrMoreOrAce(up)) advice = HitOn;
    // Fives are played like a hard 10: double, except hit against an ace or a ten.
    if (card == 5) advice = DoubleOn;
    if (card == 5 && (up == 1 || up == 10)) advice = HitOn;
    if (card == 4 && (up <= 4 || up >= 7)) advice = HitOn;
    if ((card == 3 || card == 2) && (up >= 8 || up == 1)) advice = HitOn;
    return advice;
}

int hardAdvice(int total, int up, bool twoCards) {
    int advice = None;
    if (total >= 17) advice = StandOn;
    if (total == 16) {
        advice = StandOn;
        if (sevenOrMoreOrAce(up)) advice = HitOn;
        // Surrender is offered on two cards only: 16 against 9, 10 or ace, and 15 against 10; with
        // more cards those totals fall back to hit.
        if (twoCards && (up >= 9 || up == 1)) advice = SurrenderOn;
    }
    if (total == 15) {
        advice = StandOn;
        if (sevenOrMoreOrAce(up)) advice = HitOn;
        if (twoCards && up == 10) advice = SurrenderOn;
    }
    if (total == 13 || total == 14) advice = sevenOrMoreOrAce(up) ? HitOn : StandOn;
    if (total == 12) advice = up >= 4 && up <= 6 ? StandOn : HitOn;
    if (total == 11) advice = up == 1 ? HitOn : DoubleOn;
    if (total == 10) advice = up == 1 || up == 10 ? HitOn : DoubleOn;
    if (total == 9) advice = up >= 3 && up <= 6 ? DoubleOn : HitOn;
    if (total <= 8) advice = HitOn;
    return advice;
}

// The total counts the ace as 1: 8 is soft 18.
int softAdvice(int total, int up) {
    int advice = None;
    if (total >= 9) advice = StandOn;
    // Soft 18 doubles against 3 to 6, stands against 2, 7 or 8, and hits against 9, 10 or ace.
    if (total == 8) {
        advice = DoubleOn;
        if (up == 2 || up == 7 || up == 8) advice = StandOn;
        if (up == 1 || up >= 9) advice = HitOn;
    }
    if (total == 7) advice = up >= 3 && up <= 6 ? DoubleOn : HitOn;
    if (total == 5 || total == 6) advice = up >= 4 && up <= 6 ? DoubleOn : HitOn;
    if (total == 3 || total == 4) advice = up == 5 || up == 6 ? DoubleOn : HitOn;
    return advice;
}

const char* adviceWord(int advice) {
    switch (advice) {
        case StandOn:
            return "stand";
        case SurrenderOn:
            return "surrender";
        case DoubleOn:
            return "double";
        default:
            return "hit";
    }
}

// Indexed by the points the hand still needs to reach 21, from 1 to 10; hint never reads entry 0.
const char* const kBustChance[] = {
    "",
    "Your chances of going bust are 92 percent. ",
    "Your chances of going bust are 85 percent. ",
    "Your chances of going bust are 77 percent. ",
    "Your chances of going bust are 69 percent. ",
    "Your chances of going bust are 62 percent. ",
    "Your chances of going bust are 54 percent. ",
    "Your chances of going bust are 46 percent. ",
    "Your chances of going bust are 38 percent. ",
    "Your chances of going bust are 31 percent. ",
    "Your chances of going bust are zero. ",
};

}  // namespace

void Blackjack::hint() {
    // Only in the player's turn; a second press while the popup shows closes it instead of
    // advising again.
    if (flow.mode != PlayerTurn) return;
    if (ctl.lstMenu2->Visible) {
        ctl.lstMenu2->Visible = false;
        return;
    }
    const int h = table.currentHand;
    // Before the first hand is announced there is no hand to advise on.
    if (h < 1 || h > 4) return;
    // Slot 0 of a row is its total with aces as 1, and slots 1 onward are shoe positions; row[3]
    // == 0 means no third card has been drawn yet.
    const HandRow& row = table.hands[static_cast<size_t>(h)];
    const int c1 = cardValue(row[1]);
    const int c2 = cardValue(row[2]);
    const int total = row[0];
    const bool soft = table.isSoft[static_cast<size_t>(h)];
    // dealerHand[1] is the shoe position of the up card; the dealer's second card plays no part in
    // the advice.
    const int up = cardValue(table.dealerHand[1]);
    const bool twoCards = row[3] == 0;

    std::string popup;
    // A pair means two cards of equal value, so a king and a queen count as a pair of 10s and the
    // answer is to stand.
    if (twoCards && c1 == c2) {
        const int advice = pairAdvice(c1, up);
        popup = advice == SplitOn ? "Blackjack strategy says you should split"
                                  : std::string("Blackjack strategy says you should ") +
                                        adviceWord(advice) + " on this total";
        engine.speechQueue = popup;
    } else {
        int advice = soft ? softAdvice(total, up) : hardAdvice(total, up, twoCards);
        // Doubling needs exactly two cards, so with three or more a double becomes hit: a hard 11
        // of 4, 3 and 4 against a 6 is told to hit.
        if (!twoCards && advice == DoubleOn) advice = HitOn;
        popup = std::string("Blackjack strategy says you should ") + adviceWord(advice) +
                " on this total. ";
        engine.speechQueue = popup;
        // need is the number of points left to 21: a hard 14 needs 7 and appends kBustChance[7],
        // while a soft 17 is held as 7, needs 14 and adds nothing.
        const int need = 21 - total;
        if (need >= 1 && need <= 10) engine.speechQueue += kBustChance[need];
    }
    // The prompt keeps the whole spoken text, bust chance included, while the popup shows only the
    // advice line.
    flow.lastPrompt = engine.speechQueue;
    showAdvicePopup({popup}, 2);
}

void Blackjack::hilo() {
    if (ctl.lstMenu2->Visible) {
        ctl.lstMenu2->Visible = false;
        return;
    }
    // n is the number of cards the shoe holds for the chosen number of decks.
    const int n = table.deckCount * 52;
    int count = 0;
    int left = n;
    // Before the first shoe is built nothing has been dealt from it.
    if (table.shoePosition != kShoeSize || n == kShoeSize) {
        const int dealt = std::min(table.shoePosition, kShoeSize);
        // Hi-Lo over shoe positions 1 to dealt: 2 to 6 add 1, tens and aces take away 1, and 7 to
        // 9 count nothing, so 5, K, A, 3 gives 0.
        for (int i = 1; i <= dealt; ++i) {
            const int v = cardValue(i);
            if (v >= 2 && v <= 6) count += 1;
            if (v == 10 || v == 1) count -= 1;
        }
        // left is held at 0 once shoePosition has run past n.
        left = std::max(n - table.shoePosition, 0);
    }
    // The reported score stays within -10 to +10, so a running count of 13 is given as plus 10.
    count = std::clamp(count, -10, 10);

    std::string& queue = engine.speechQueue;
    if (count == 0) {
        queue = "The high low - card counting score - is zero";
    } else if (count > 0) {
        queue = "The high low - card counting score - is plus " + std::to_string(count);
    } else {
        queue = "The high low - card counting score - is minus" + std::to_string(-count);
    }
    // The popup's score carries its sign: "+3", "-3" or "0".
    const std::string score = count == 0  ? "0"
                              : count > 0 ? "+" + std::to_string(count)
                                          : std::to_string(count);
    // The cards-left phrase follows a TAB, the queue's separator, so it is queued as a phrase of
    // its own; a single card gets the singular wording.
    if (left == 1) {
        queue += "\tThere is only 1 card left";
    } else {
        queue += "\t, there are " + std::to_string(left) + " cards left";
    }
    flow.lastPrompt = queue;
    showAdvicePopup(
        {" The Hi-Lo Score is: " + score + "   ", " Cards left: " + std::to_string(left)}, 3);
}

// The small list that shows an answer: measured in the list's own font,
// as wide as its first line, centred under the top of the highlight panel.
void Blackjack::showAdvicePopup(const std::vector<std::string>& lines, int heightInLines) {
    plat::Control& list = *ctl.lstMenu2;
    // The list is marked as not holding a submenu while it shows an answer.
    lstMenu2HoldsSubMenu_ = false;
    list.items = lines;
    list.ListIndex = -1;
    // The form's FontSize is switched to the list's before TextHeight and TextWidth are called.
    ctl.FontSize = list.FontSize();
    // The height allows heightInLines lines of "Sy": 2 for a hint's single line and 3 for Hi-Lo's
    // two.
    list.Height = static_cast<float>(heightInLines) * ctl.TextHeight("Sy");
    list.Width = ctl.TextWidth(lines.front());
    list.Top = ctl.shpSel->Top + 150;
    // Centred on the full screen width, not on the table area.
    list.Left = (static_cast<float>(svc.host.screenWidth()) - list.Width) / 2;
    list.ZOrder(0);
    list.Visible = true;
}
