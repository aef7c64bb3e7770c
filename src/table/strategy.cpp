/*
 * Gives advice for a hand. handFacts reads from the table the hand's first two card values, its
 * total, its softness, whether it still holds two cards, and the dealer's up card. adviseHand
 * sends a pair to pairAdvice and any other hand to softAdvice or hardAdvice; adviceWord and
 * bustChance turn the advice and the total into words. In each table a default is set first and
 * later checks override earlier ones.
 */
#include "table/strategy.h"

#include "table/shoe.h"

namespace {

bool sevenOrMoreOrAce(int up) {
    return up >= 7 || up == 1;
}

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

HandFacts handFacts(const TableState& table, int hand) {
    const HandRow& row = table.hands[hand];
    HandFacts facts;
    // row[1] and row[2] hold shoe positions, so the values are looked up in the shoe; an empty
    // row[3] means no third card has been drawn.
    facts.first = cardValue(table, row[1]);
    facts.second = cardValue(table, row[2]);
    facts.total = row[0];
    facts.soft = table.isSoft[hand];
    facts.twoCards = row[3] == 0;
    // The dealer's first card is the up card.
    facts.up = cardValue(table, table.dealerHand[1]);
    return facts;
}

bool isPair(const HandFacts& facts) {
    return facts.twoCards && facts.first == facts.second;
}

Advice pairAdvice(int card, int up) {
    Advice advice = Advice::Split;
    if (card == 10) advice = Advice::Stand;
    if (card == 9 && (up == 7 || up == 10 || up == 1)) advice = Advice::Stand;
    if (card == 7 && (up >= 8 || up == 1)) advice = Advice::Hit;
    if (card == 6 && sevenOrMoreOrAce(up)) advice = Advice::Hit;
    if (card == 5) advice = Advice::Double;
    // Fives double, except against an ace or a ten, where this later check turns them to a hit.
    if (card == 5 && (up == 1 || up == 10)) advice = Advice::Hit;
    if (card == 4 && (up <= 4 || up >= 7)) advice = Advice::Hit;
    if ((card == 3 || card == 2) && (up >= 8 || up == 1)) advice = Advice::Hit;
    return advice;
}

Advice hardAdvice(int total, int up, bool twoCards) {
    Advice advice = Advice::None;
    if (total >= 17) advice = Advice::Stand;
    if (total == 16) {
        advice = Advice::Stand;
        if (sevenOrMoreOrAce(up)) advice = Advice::Hit;
        // Checked after the hit rule, so a two-card 16 against a 9, 10 or ace surrenders, while
        // with three cards it hits.
        if (twoCards && (up >= 9 || up == 1)) advice = Advice::Surrender;
    }
    if (total == 15) {
        advice = Advice::Stand;
        if (sevenOrMoreOrAce(up)) advice = Advice::Hit;
        if (twoCards && up == 10) advice = Advice::Surrender;
    }
    if (total == 13 || total == 14) advice = sevenOrMoreOrAce(up) ? Advice::Hit : Advice::Stand;
    if (total == 12) advice = up >= 4 && up <= 6 ? Advice::Stand : Advice::Hit;
    if (total == 11) advice = up == 1 ? Advice::Hit : Advice::Double;
    if (total == 10) advice = up == 1 || up == 10 ? Advice::Hit : Advice::Double;
    if (total == 9) advice = up >= 3 && up <= 6 ? Advice::Double : Advice::Hit;
    if (total <= 8) advice = Advice::Hit;
    return advice;
}

Advice softAdvice(int total, int up) {
    Advice advice = Advice::None;
    // Soft totals count the ace as 1, so 9 or more is a soft 19 or more, and 8 is an ace with a
    // seven.
    if (total >= 9) advice = Advice::Stand;
    if (total == 8) {
        advice = Advice::Double;
        if (up == 2 || up == 7 || up == 8) advice = Advice::Stand;
        if (up == 1 || up >= 9) advice = Advice::Hit;
    }
    if (total == 7) advice = up >= 3 && up <= 6 ? Advice::Double : Advice::Hit;
    if (total == 5 || total == 6) advice = up >= 4 && up <= 6 ? Advice::Double : Advice::Hit;
    if (total == 3 || total == 4) advice = up == 5 || up == 6 ? Advice::Double : Advice::Hit;
    return advice;
}

Advice adviseHand(const HandFacts& facts) {
    if (isPair(facts)) return pairAdvice(facts.first, facts.up);
    const Advice advice = facts.soft ? softAdvice(facts.total, facts.up)
                                     : hardAdvice(facts.total, facts.up, facts.twoCards);
    // Doubling needs a two-card hand, so after a third card a double becomes a hit.
    if (!facts.twoCards && advice == Advice::Double) return Advice::Hit;
    return advice;
}

const char* adviceWord(Advice advice) {
    switch (advice) {
        case Advice::Stand:
            return "stand";
        case Advice::Surrender:
            return "surrender";
        case Advice::Double:
            return "double";
        default:
            // Advice::None and Advice::Hit both read "hit".
            return "hit";
    }
}

const char* bustChance(int total) {
    // need is the card that makes 21: a total of 20 gives need 1 and the first chance, 11 gives
    // need 10 and "zero"; totals of 10 or under or over 20 give "".
    const int need = 21 - total;
    return need >= 1 && need <= 10 ? kBustChance[need] : "";
}
