#include <string>

#include "flow/blackjack.h"
#include "table/hilo_count.h"
#include "table/strategy.h"

namespace {

const std::string kSays = "Blackjack strategy says you should ";

// A pair's advice is a sentence without a full stop; a total's ends with one
// and a blank, so that the bust chance can follow in the same phrase.
std::string adviceSentence(Advice advice, bool pair) {
    if (!pair) return kSays + adviceWord(advice) + " on this total. ";
    if (advice == Advice::Split) return kSays + "split";
    return kSays + adviceWord(advice) + " on this total";
}

// The minus is spoken straight before the number, as the game always has.
std::string spokenScore(int score) {
    const std::string opening = "The high low - card counting score - is ";
    if (score == 0) return opening + "zero";
    if (score > 0) return opening + "plus " + std::to_string(score);
    return opening + "minus" + std::to_string(-score);
}

std::string shownScore(int score) {
    if (score > 0) return "+" + std::to_string(score);
    return std::to_string(score);
}

std::string spokenCardsLeft(int left) {
    if (left == 1) return "\tThere is only 1 card left";
    return "\t, there are " + std::to_string(left) + " cards left";
}

}  // namespace

void Blackjack::hint() {
    if (flow.mode != PlayerTurn) return;
    if (ctl.lstMenu2->Visible) {
        ctl.lstMenu2->Visible = false;
        return;
    }
    // Before the first hand is announced there is no hand to advise on.
    if (table.currentHand < 1 || table.currentHand > 4) return;
    const HandFacts facts = handFacts(table, table.currentHand);
    const bool pair = isPair(facts);
    const std::string popup = adviceSentence(adviseHand(facts), pair);
    engine.speechQueue = pair ? popup : popup + bustChance(facts.total);
    flow.lastPrompt = engine.speechQueue;
    showAdvicePopup({popup}, 2);
}

void Blackjack::hilo() {
    if (ctl.lstMenu2->Visible) {
        ctl.lstMenu2->Visible = false;
        return;
    }
    const HiLoCount count = hiLoCount(table);
    engine.speechQueue = spokenScore(count.score) + spokenCardsLeft(count.cardsLeft);
    flow.lastPrompt = engine.speechQueue;
    showAdvicePopup({" The Hi-Lo Score is: " + shownScore(count.score) + "   ",
                     " Cards left: " + std::to_string(count.cardsLeft)},
                    3);
}
