#include <cctype>

#include "flow/blackjack.h"
#include "speech/card_words.h"
#include "table/shoe.h"

// Shuffled at a time taken from the clock, so that no two evenings' shoes
// are alike.
void Blackjack::shuffle() {
    animatedshuffle();
    svc.random.Randomize(static_cast<uint32_t>(svc.host.Timer() * 1000));
    shuffleShoe(table, svc.random);
}

int Blackjack::takeNextCard() {
    const TakenCard taken = takeCard(table, svc.random);
    // A card taken is a card seen: a kill from here on must not deal it again.
    keepRound();
    if (taken.freshDeck) sayit2("The shoe is empty. A fresh deck is shuffled in for this round.");
    return taken.position;
}

int Blackjack::nextCardPicture() const {
    // Drawn cards take pictures 11 to 60; a round that needs more takes them
    // again from 11: the hands played before have been cleared away by then.
    return table.lastCardImage >= cardpic::LastDrawn ? cardpic::FirstDrawn
                                                     : table.lastCardImage + 1;
}

int Blackjack::cardValue(int shoeIndex) {
    return ::cardValue(table, shoeIndex);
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
