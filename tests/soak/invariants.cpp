#include "soak/invariants.h"

#include <array>
#include <cctype>
#include <set>

#include "flow/saved_files.h"
#include "platform/rounding.h"

namespace soak {

namespace {

constexpr int kDeck = 52;

// 0 to 51 for a card code in either case, -1 for anything else.
int cardIndex(const std::string& code) {
    if (!isCardCode(code)) return -1;
    static const std::string kRanks = "A23456789TJQK";
    const char r = static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])));
    const size_t rank = code.size() == 3 ? kRanks.find('T') : kRanks.find(r);
    static const std::string kSuits = "SHCD";
    const size_t suit =
        kSuits.find(static_cast<char>(std::toupper(static_cast<unsigned char>(code.back()))));
    return static_cast<int>(rank * 4 + suit);
}

std::string cardName(int c) {
    static const char* const kRanks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                         "8", "9", "10", "J", "Q", "K"};
    static const char kSuits[] = "shcd";
    return std::string(kRanks[c / 4]) + kSuits[c % 4];
}

// Slots first to last hold every card exactly `times` times; the first fault
// found is described in `why`.
bool wholeDecks(const TableState& t, int first, int last, int times, std::string& why) {
    std::array<int, kDeck> count{};
    for (int i = first; i <= last; ++i) {
        const std::string& code = t.shoe[static_cast<size_t>(i)];
        const int c = cardIndex(code);
        if (c < 0) {
            why = "slot " + std::to_string(i) + " holds \"" + code + "\", no card";
            return false;
        }
        count[static_cast<size_t>(c)] += 1;
    }
    for (int c = 0; c < kDeck; ++c) {
        if (count[static_cast<size_t>(c)] != times) {
            why = cardName(c) + " is there " + std::to_string(count[static_cast<size_t>(c)]) +
                  " times, not " + std::to_string(times);
            return false;
        }
    }
    return true;
}

// Fresh decks are laid in 52 slots at a time from `start`; every one up to
// the one the position is in must be whole.
void checkFreshDecks(const TableState& t, int start, std::vector<std::string>& out) {
    for (int first = start; first <= t.shoePosition; first += kDeck) {
        const int last = first + kDeck - 1;
        if (last > kShoeSize) {
            out.push_back("a fresh deck laid in at slot " + std::to_string(first) +
                          " would end beyond the shoe's " + std::to_string(kShoeSize) + " slots");
            return;
        }
        std::string why;
        if (!wholeDecks(t, first, last, 1, why)) {
            out.push_back("the fresh deck in slots " + std::to_string(first) + " to " +
                          std::to_string(last) + " is not whole: " + why);
        }
    }
}

void checkShoe(const Blackjack& g, std::vector<std::string>& out) {
    const TableState& t = g.table;
    const int n = t.deckCount * kDeck;
    const int pos = t.shoePosition;
    if (pos < 0 || pos > kShoeSize) {
        out.push_back("the shoe position " + std::to_string(pos) + " is outside the shoe");
        return;
    }
    if (g.flow.mode == Betting && (t.reshuffleDue || pos > n - 26)) {
        out.push_back("betting opened on a shoe with " + std::to_string(n - pos) + " cards left" +
                      (t.reshuffleDue ? " that was due to be remade" : ""));
    }
    // The mark of a shoe still to be built: nothing is dealt from it.
    if (pos == kShoeSize) return;
    if (pos >= 1 && cardIndex(t.shoe[static_cast<size_t>(pos)]) < 0) {
        out.push_back("the last card dealt, slot " + std::to_string(pos) + ", holds \"" +
                      t.shoe[static_cast<size_t>(pos)] + "\"");
    }
    if (t.reshuffleDue) {
        // The round ran past the end of the room: a fresh deck went into the
        // first slots, and the shoe is remade before the next round.
        checkFreshDecks(t, 1, out);
        return;
    }
    // A used-up shoe (position at its end) is remade before anything is dealt
    // from it again, and a game left in a round that refilled its first slots
    // is saved that way; so its own slots are checked only while it deals.
    if (pos != n) {
        std::string why;
        if (!wholeDecks(t, 1, n, t.deckCount, why)) {
            out.push_back("the shoe of " + std::to_string(t.deckCount) +
                          (t.deckCount == 1 ? " deck" : " decks") +
                          " does not hold every card once a deck: " + why);
        }
    }
    if (pos > n) checkFreshDecks(t, n + 1, out);
}

// Every card on the table comes from its own slot, which holds a card.
void checkTableCards(const TableState& t, std::vector<std::string>& out) {
    std::set<int> seen;
    auto row = [&](const HandRow& r, const std::string& name) {
        for (size_t c = 1; c <= 12; ++c) {
            const int slot = r[c];
            if (slot == 0) continue;
            if (slot < 1 || slot > kShoeSize || cardIndex(t.shoe[static_cast<size_t>(slot)]) < 0) {
                out.push_back(name + " holds slot " + std::to_string(slot) + ", which is no card");
            } else if (!seen.insert(slot).second) {
                out.push_back(name + " holds slot " + std::to_string(slot) +
                              ", which is already on the table");
            }
        }
    };
    row(t.dealerHand, "the dealer's hand");
    for (size_t h = 1; h <= 4; ++h) {
        row(t.hands[h], "hand " + std::to_string(h));
        // A finished first half of a split hand; the store of a hand split in
        // an earlier round is left as it was and means nothing now.
        if (t.isSplit[h] && t.splitFirstHalf[h][2] != 0) {
            row(t.splitFirstHalf[h], "the first half of hand " + std::to_string(h));
        }
    }
}

// What hand h could still lose in this round: its stake (twice over when
// doubled or split), nothing more once surrendered, and its insurance.
long long exposure(const TableState& t, size_t h) {
    const int bet = t.bet[h];
    if (bet <= 0) return 0;
    const bool surrendered = t.hands[h][0] == 0 && t.hands[h][1] != 0;
    long long stake = 0;
    if (!surrendered)
        stake = static_cast<long long>(bet) * (t.isDoubled[h] ? 2 : 1) * (t.isSplit[h] ? 2 : 1);
    if (t.insured[h]) stake += plat::CInt(bet / 2.0);
    return stake;
}

void checkMoney(const Blackjack& g, std::vector<std::string>& out) {
    const TableState& t = g.table;
    const bool single = t.playerMode == SinglePlayer;
    for (size_t i = 1; i <= 4; ++i) {
        if (t.chips[i] < 0) {
            out.push_back("seat " + std::to_string(i) + " holds " + std::to_string(t.chips[i]) +
                          " chips");
        }
        if (t.bet[i] < 0 || t.bet[i] > 100) {
            out.push_back("the bet of hand " + std::to_string(i) + " is " +
                          std::to_string(t.bet[i]));
        }
    }
    const int mode = g.flow.mode;
    if (mode == Betting) {
        if (single) {
            long long sum = 0;
            for (size_t i = 1; i <= 4; ++i) {
                sum += t.bet[i];
                if (t.bet[i] % 2 != 0) {
                    out.push_back("the bet of hand " + std::to_string(i) +
                                  " is odd: " + std::to_string(t.bet[i]));
                }
            }
            if (sum > t.chips[1]) {
                out.push_back("the bets add up to " + std::to_string(sum) + " with a pool of " +
                              std::to_string(t.chips[1]));
            }
        } else {
            for (size_t i = 1; i <= 4; ++i) {
                if (t.bet[i] > t.chips[i]) {
                    out.push_back("player " + std::to_string(i) + " bets " +
                                  std::to_string(t.bet[i]) + " with " + std::to_string(t.chips[i]) +
                                  " chips");
                }
            }
        }
    }
    if (mode >= DealFirstCards && mode <= Settlement) {
        if (single) {
            long long at = 0;
            for (size_t i = 1; i <= 4; ++i) at += exposure(t, i);
            if (at > t.chips[1]) {
                out.push_back("the round stakes " + std::to_string(at) + " chips of a pool of " +
                              std::to_string(t.chips[1]));
            }
        } else {
            for (size_t i = 1; i <= 4; ++i) {
                if (exposure(t, i) > t.chips[i]) {
                    out.push_back("player " + std::to_string(i) + " stakes " +
                                  std::to_string(exposure(t, i)) + " chips of " +
                                  std::to_string(t.chips[i]));
                }
            }
        }
    }
}

void checkPhase(const Blackjack& g, std::vector<std::string>& out) {
    const int mode = g.flow.mode;
    const TableState& t = g.table;
    if (!isGamePhase(mode)) out.push_back("the phase is " + std::to_string(mode));
    if (t.currentHand < 0 || t.currentHand > 5) {
        out.push_back("the current hand is " + std::to_string(t.currentHand));
    }
    if (t.playerMode != SinglePlayer && t.playerMode != MultiPlayer) {
        out.push_back("the kind of game is " + std::to_string(t.playerMode));
    }
    if (t.deckCount < 1 || t.deckCount > 6) {
        out.push_back("the shoe has " + std::to_string(t.deckCount) + " decks");
    }
    if (g.flow.menuRow < -1 || g.flow.menuRow > 3) {
        out.push_back("the options menu row is " + std::to_string(g.flow.menuRow));
    }
    int low = -1;
    int high = -1;
    switch (mode) {
        case Betting:
        case Insurance:
            high = 3;  // a seat
            break;
        case PlayerTurn:
            high = 4;  // a choice
            break;
        case OptionsMenu:
            high = 5;  // a value of a row
            break;
        case NewGameDialog:
            low = 0;
            high = 1;  // one player or four
            break;
        default:
            return;
    }
    if (t.selection < low || t.selection > high) {
        out.push_back("the selection is " + std::to_string(t.selection) + " in phase " +
                      std::to_string(mode));
    }
}

bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// `word` stands alone in `text`, in any case.
bool hasWord(const std::string& text, const std::string& word) {
    std::string lower;
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
        const bool before = at == 0 || !isWordChar(lower[at - 1]);
        const size_t end = at + word.size();
        const bool after = end >= lower.size() || !isWordChar(lower[end]);
        if (before && after) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> tableProblems(const Blackjack& game) {
    std::vector<std::string> out;
    checkPhase(game, out);
    checkMoney(game, out);
    checkShoe(game, out);
    checkTableCards(game.table, out);
    return out;
}

Ledger ledgerOf(const Blackjack& game) {
    return {game.table.chips, game.table.tally, game.flow.mode};
}

std::vector<std::string> stepProblems(const Ledger& before, const Blackjack& after) {
    std::vector<std::string> out;
    const TableState& t = after.table;
    const int phase = after.flow.mode;
    bool gained = false;
    bool lost = false;
    bool fresh = true;
    for (size_t i = 1; i <= 4; ++i) {
        gained = gained || t.chips[i] > before.chips[i];
        lost = lost || t.chips[i] < before.chips[i];
        fresh = fresh && t.chips[i] == 100;
        for (size_t k = 1; k <= 3; ++k) {
            if (t.tally[i][k] < before.tally[i][k]) {
                out.push_back("a win, loss or draw count of hand " + std::to_string(i) +
                              " went down from " + std::to_string(before.tally[i][k]) + " to " +
                              std::to_string(t.tally[i][k]));
            }
        }
    }
    if (!gained && !lost) return out;
    // The round is settled by the tick that leaves its settling phase, also
    // when a new-game dialog opened over it is closed with Escape.
    const bool settled = (before.phase == Settlement || before.phase == NewGameDialog) &&
                         (phase == RoundOver || phase == OpeningScreen);
    const bool surrendered = before.phase == PlayerTurn && !gained;
    const bool dealt =
        (before.phase == NewGameDialog || before.phase == OptionsMenu) && phase == Betting && fresh;
    if (!settled && !surrendered && !dealt) {
        std::string moved;
        for (size_t i = 1; i <= 4; ++i) {
            if (t.chips[i] == before.chips[i]) continue;
            moved += " seat " + std::to_string(i) + " from " + std::to_string(before.chips[i]) +
                     " to " + std::to_string(t.chips[i]) + ";";
        }
        out.push_back("chips moved going from phase " + std::to_string(before.phase) +
                      " to phase " + std::to_string(phase) + ":" + moved);
    }
    return out;
}

std::string phraseProblem(const std::string& phrase) {
    bool anything = false;
    for (char c : phrase) anything = anything || isWordChar(c);
    if (!anything) return "a phrase with nothing in it";
    if (phrase.find("-1") != std::string::npos) return "a phrase with \"-1\" in it";
    for (size_t i = 0; i + 1 < phrase.size(); ++i) {
        const bool minus =
            phrase[i] == '-' && std::isdigit(static_cast<unsigned char>(phrase[i + 1]));
        if (minus && (i == 0 || !isWordChar(phrase[i - 1])))
            return "a phrase with a negative number";
    }
    if (hasWord(phrase, "nan")) return "a phrase with \"nan\" in it";
    if (hasWord(phrase, "inf")) return "a phrase with \"inf\" in it";
    return "";
}

}  // namespace soak
