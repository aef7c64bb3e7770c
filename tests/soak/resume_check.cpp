/*
 * Compares the game a player left with the game a fresh start-up loaded from the saved files,
 * giving the first difference in words or empty. leftGame snapshots the table, the voice and its
 * speed, and whether the files were kept. resumeProblem checks the voice first, then whether
 * resumption is offered exactly when the left table could go on, then chips, bets, tallies, kind
 * of game and decks, and last the shoe. A shoe that ran dry only has to come back not ready to
 * deal; any other must come back slot for slot.
 */
#include "soak/resume_check.h"

#include <cctype>

namespace soak {

namespace {

// Shoe codes are compared in upper case, so a card saved in one case and read in another counts as
// the same.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A single player needs more than 2 chips to go on, a game of players two
// seats with more than 2.
bool solvent(const TableState& t) {
    // A single player starts at 1, so seat 1 with 3 chips makes 2 and can go on, while 2 chips
    // leaves 1 and cannot. Otherwise seats up to playerMode (at most 4) are counted, and two must
    // hold more than 2.
    int count = t.playerMode == SinglePlayer ? 1 : 0;
    for (int i = 1; i <= t.playerMode && i <= 4; ++i) {
        if (t.chips[i] > 2) count += 1;
    }
    return count > 1;
}

}  // namespace

LeftGame leftGame(const Blackjack& game, bool kept) {
    return {game.table, game.engine.voiceIndex, game.engine.speechSpeed, kept};
}

std::string resumeProblem(const LeftGame& left, const Blackjack& started) {
    const TableState& was = left.table;
    const TableState& now = started.table;
    if (started.engine.voiceIndex != left.voiceIndex ||
        started.engine.speechSpeed != left.speechSpeed) {
        return "voice " + std::to_string(left.voiceIndex) + " at speed " +
               std::to_string(left.speechSpeed) + " came back as voice " +
               std::to_string(started.engine.voiceIndex) + " at speed " +
               std::to_string(started.engine.speechSpeed);
    }
    // Emptied files need no more than not being offered.
    if (!left.kept) {
        if (started.flow.canResume) return "a game left with its files emptied is offered again";
        return "";
    }
    const int n = was.deckCount * 52;
    // Dry means a reshuffle was due or the position lies past the decks' slots, other than the
    // still-to-be-built mark.
    const bool dry = was.reshuffleDue || (was.shoePosition > n && was.shoePosition != kShoeSize);
    // A shoe still to be built comes back marked so, whatever its decks.
    const bool offer = solvent(was);
    if (started.flow.canResume != offer) {
        return offer ? "the game left is not offered for resumption"
                     : "a game that cannot go on is offered for resumption";
    }

    auto differs = [](const char* what, long long a, long long b) {
        return std::string(what) + " " + std::to_string(a) + " came back as " + std::to_string(b);
    };
    for (size_t i = 1; i <= 4; ++i) {
        if (now.chips[i] != was.chips[i]) return differs("chips", was.chips[i], now.chips[i]);
        if (now.bet[i] != was.bet[i]) return differs("bet", was.bet[i], now.bet[i]);
        for (size_t k = 1; k <= 3; ++k) {
            if (now.tally[i][k] != was.tally[i][k]) {
                return differs("a win, loss or draw count", was.tally[i][k], now.tally[i][k]);
            }
        }
    }
    if (now.playerMode != was.playerMode) {
        return differs("the kind of game", was.playerMode, now.playerMode);
    }
    if (now.deckCount != was.deckCount) return differs("decks", was.deckCount, now.deckCount);
    // A dry shoe must come back with fewer than 26 cards to deal: with two decks n is 104, so
    // position 78 fails and 79 passes.
    if (dry) {
        if (now.shoePosition <= n - 26) {
            return "a shoe that ran dry came back with " + std::to_string(n - now.shoePosition) +
                   " cards to deal";
        }
        return "";
    }
    if (now.shoePosition != was.shoePosition) {
        return differs("the shoe position", was.shoePosition, now.shoePosition);
    }
    // Only the n slots the decks use are compared.
    for (int i = 1; i <= n; ++i) {
        const auto slot = static_cast<size_t>(i);
        if (upper(now.shoe[slot]) != upper(was.shoe[slot])) {
            return "slot " + std::to_string(i) + " of the shoe, " + was.shoe[slot] +
                   ", came back as \"" + now.shoe[slot] + "\"";
        }
    }
    return "";
}

}  // namespace soak
