#include <algorithm>
#include <cctype>

#include "flow/blackjack.h"
#include "speech/card_words.h"
#include "table/shoe.h"

// The next card of the shoe. A round that has used up the shoe goes on with a
// fresh deck laid into free slots, so no card is ever read from outside the
// shoe or dealt twice.
int Blackjack::takeNextCard() {
    const int n = table.deckCount * 52;
    const bool dry = table.reshuffleDue ? table.shoePosition >= reserveEnd_
                                        : table.shoePosition >= std::max(n, reserveEnd_);
    if (dry) {
        sayit2("The shoe is empty. A fresh deck is shuffled in for this round.");
        const std::vector<std::string> deck = shuffledDeck(svc.random);
        int first = table.shoePosition + 1;
        if (first + 51 > kShoeSize) {
            // No room after the shoe: the first slots held earlier rounds'
            // cards, none of them on the table any more.
            first = 1;
            table.reshuffleDue = true;
        }
        for (int i = 0; i < 52; ++i) {
            table.shoe[static_cast<size_t>(first + i)] = deck[static_cast<size_t>(i) + 1];
        }
        table.shoePosition = first - 1;
        reserveEnd_ = first + 51;
    }
    table.shoePosition += 1;
    return table.shoePosition;
}

int Blackjack::nextCardPicture() const {
    // Drawn cards take pictures 11 to 60; a round that needs more takes them
    // again from 11: the hands played before have been cleared away by then.
    return table.lastCardImage >= 60 ? 11 : table.lastCardImage + 1;
}

HandRow& Blackjack::rowOf(int hand) {
    return hand == 5 ? table.dealerHand : table.hands[static_cast<size_t>(hand)];
}

int Blackjack::cardValue(int shoeIndex) {
    return rank(table.shoe[static_cast<size_t>(shoeIndex)]);
}

// The picture files carry the card codes as the shoe is built (10h, Kd); a
// code upper-cased by being valued or named finds the same file.
std::string Blackjack::cardPicture(int shoeIndex) const {
    std::string code = table.shoe[static_cast<size_t>(shoeIndex)];
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!code.empty()) {
        code.back() = static_cast<char>(std::tolower(static_cast<unsigned char>(code.back())));
    }
    return engine.tempFolder + code + ".gif";
}

std::string Blackjack::cardWords(int shoeIndex) {
    return saycard(table.shoe[static_cast<size_t>(shoeIndex)]);
}
