// Whole games played by a simple strategy on seeded shuffles until the chips
// run out, checking after every round that the chips moved exactly as the
// spoken results say.
#include <gtest/gtest.h>

#include <sstream>

#include "game_fixture.h"
#include "platform/rounding.h"

namespace {

// Splits the prompt at tabs, so "Hand 1\tyou won" gives two parts; a tab at the very end adds no
// empty last part, and an empty text gives none.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, '\t')) parts.push_back(part);
    return parts;
}

// What a result phrase is worth to its pool, the stake being the bet (doubled
// when the hand doubled); nothing for a phrase that names no amount.
std::optional<long> worth(const std::string& phrase, long stake, long pool) {
    // A won hand pays its stake once, and a split won with the other drawn nets the same single
    // stake.
    if (phrase == "you won" || phrase == "You won one split and drew one split") return stake;
    if (phrase == "You won both splits") return 2 * stake;
    // Taking insurance is counted here as losing the stake, the same as a plain loss.
    if (phrase == "you lost" || phrase == "You lost one split and drew one split" ||
        phrase == "You took insurance, so you protected your bet") {
        return -stake;
    }
    if (phrase == "You lost both splits") return -2 * stake;
    // Draws, one split won against one lost, and a surrender are worth nothing here; the
    // surrender's half bet is taken off by settleHand before this is asked.
    if (phrase == "it's a draw" || phrase == "You drew both splits" ||
        phrase == "You won one split and lost one split" || phrase == "surrendered" ||
        phrase == "You surrendered " ||
        phrase == "The dealer has blackjack, and so do you, so it's a draw") {
        return 0;
    }
    // The blackjack is rounded the way the game rounds the whole pool, not the win alone: pool 90
    // and stake 10 give CInt(105) - 90 = 15.
    if (phrase == "Your Blackjack pays 3 to 2") return plat::CInt(pool + 1.5 * stake) - pool;
    // An unknown phrase gives no value, which fails that round's assertion in settleHand.
    return std::nullopt;
}

class LongGameTest : public GameTest {
protected:
    // Plays one game to its end (or a round limit): hit below 17, stand
    // otherwise, insure nothing; returns the number of rounds played.
    int play(int playerMode, double clock, int maxRounds) {
        // Each test below passes its own clock, so each game starts at a different time.
        h->host.timerSeconds = clock;
        h->waitForPlayer();
        // A game still going from before is given up for the new one.
        if (game().flow.mode != OpeningScreen) h->confirm.answer(true);
        // F9 opens the new-game dialog, Right chooses multi player, and Enter starts the game.
        h->key(vk::F9);
        if (playerMode == MultiPlayer) h->key(vk::Right);
        h->key(vk::Enter);
        h->waitForPlayer();
        Blackjack& g = game();
        int rounds = 0;
        // The loop ends once betting does not come back: the opening screen after the chips run
        // out, or the round limit.
        while (rounds < maxRounds && g.flow.mode == Betting) {
            h->waitForPlayer();
            placeBets(playerMode);
            // Chips and bets are noted before Enter so that checkChips can settle every hand
            // against them.
            const auto chipsBefore = g.table.chips;
            const auto betsBefore = g.table.bet;
            // The shoe must still hold at least half a deck when a round is dealt.
            const int cardsLeftBefore = g.table.deckCount * 52 - g.table.shoePosition;
            EXPECT_GE(cardsLeftBefore, 26);
            h->key(vk::Enter);
            EXPECT_NE(g.flow.mode, Betting) << "round " << rounds << ": no bet could be placed";
            // When betting was not left, no bet was taken; stopping here keeps the loop from
            // pressing Enter for ever.
            if (g.flow.mode == Betting) break;
            // The guard caps the steps of one round at 200, so a phase that never moves on cannot
            // hang the test.
            for (int guard = 0; guard < 200; ++guard) {
                h->waitForPlayer();
                if (g.flow.mode == Insurance) {
                    h->key(vk::Enter);
                } else if (g.flow.mode == PlayerTurn && g.table.currentHand >= 1 &&
                           g.table.currentHand <= 4) {
                    const int total = g.table.hands[g.table.currentHand][0];
                    const bool soft = g.table.isSoft[g.table.currentHand];
                    // A soft hand counts an ace as 11 when that does not bust: soft 7 becomes 17
                    // and stands, while soft 14 stays 14 if 24 would bust.
                    const int best = soft && total + 10 <= 21 ? total + 10 : total;
                    // Selection 0 hits and 1 stands; Right is pressed until the wanted choice is
                    // selected.
                    const int want = best < 17 ? 0 : 1;
                    while (g.table.selection != want) h->key(vk::Right);
                    h->key(vk::Enter);
                } else {
                    break;
                }
            }
            EXPECT_TRUE(g.flow.mode == RoundOver || g.flow.mode == OpeningScreen)
                << "round " << rounds << " ended in phase " << g.flow.mode;
            checkChips(chipsBefore, betsBefore, rounds);
            ++rounds;
            // After the last round the game is back on the opening screen, and there is no summary
            // to pass with Enter.
            if (g.flow.mode != RoundOver) break;
            h->key(vk::Enter);
        }
        return rounds;
    }

    // Every seat in play bets 10, or what it can when it holds less: the
    // betting screen trims bets the chips no longer cover.
    void placeBets(int playerMode) {
        Blackjack& g = game();
        const int seats = playerMode == SinglePlayer ? 1 : 4;
        for (int seat = 1; seat <= seats; ++seat) {
            const int pool = g.table.chips[seat];
            // The bet is the largest even amount up to 10: a pool of 25 bets 10, 7 bets 6, and 1
            // bets 0.
            const int want = std::min(10, pool - pool % 2);
            if (g.table.bet[seat] == want) continue;
            // Right moves the selection to the seat, at most 8 presses, and Up or Down then steps
            // its bet, at most 60 presses.
            for (int presses = 0; g.table.selection != seat - 1 && presses < 8; ++presses) {
                h->key(vk::Right);
            }
            for (int presses = 0; g.table.bet[seat] != want && presses < 60; ++presses) {
                h->key(g.table.bet[seat] < want ? vk::Up : vk::Down);
            }
        }
        h->waitForPlayer();
    }

    void checkChips(const BySeat<int>& before, const ByHand<int>& bets, int round) {
        const Blackjack& g = game();
        const bool single = g.table.playerMode == SinglePlayer;
        for (int i = 1; i <= 4; ++i) EXPECT_GE(g.table.chips[i], 0) << "round " << round;
        if (g.flow.mode == OpeningScreen) return;  // no summary after the last round
        const std::vector<std::string> parts = split(g.flow.lastPrompt);
        // Index 0 is unused; every seat starts from its chips before the round.
        std::array<long, 5> expected{};
        for (int i = 1; i <= 4; ++i) expected[static_cast<size_t>(i)] = before[i];
        auto settleHand = [&](int h, const std::string& phrase) {
            const int bet = bets[static_cast<size_t>(h)];
            const long stake = bet * (g.table.isDoubled[h] ? 2 : 1);
            // In a single-player game every hand settles into seat 1's pool.
            long& pool = expected[single ? 1 : static_cast<size_t>(h)];
            if (phrase == "surrendered" || phrase == "You surrendered ") {
                // A surrender first gives back half the bet, rounded by CInt: a pool of 100 with a
                // bet of 10 becomes 95.
                pool = plat::CInt(pool - bet / 2.0);
            }
            const std::optional<long> w = worth(phrase, stake, pool);
            ASSERT_TRUE(w.has_value()) << "round " << round << ": " << phrase;
            pool += *w;
        };
        // A single hand's summary is its phrase alone; otherwise the parts come as label and
        // phrase pairs, such as "player 2" followed by its result.
        if (single && g.table.soloHand) {
            settleHand(1, parts.at(0));
        } else {
            for (size_t i = 0; i + 1 < parts.size(); ++i) {
                const std::string label = single ? "Hand " : "player ";
                if (parts[i].rfind(label, 0) == 0) {
                    const int h = std::stoi(parts[i].substr(label.size()));
                    // Once a seat has lost all its chips, the summary is not checked any further.
                    if (parts[i + 1] == "You lost all your chips, so your game is over") return;
                    settleHand(h, parts[i + 1]);
                }
            }
        }
        for (int i = 1; i <= (single ? 1 : 4); ++i) {
            EXPECT_EQ(g.table.chips[i], expected[static_cast<size_t>(i)])
                << "round " << round << " seat " << i << ": " << g.flow.lastPrompt;
        }
    }
};

TEST_F(LongGameTest, OnePlayerPlaysUntilTheChipsRunOut) {
    int games = 0;
    // Three clocks give three whole games, each of which must last more than three rounds and end
    // on the opening screen.
    for (double clock : {1.0, 777.0, 31000.0}) {
        const int rounds = play(SinglePlayer, clock, 3000);
        EXPECT_GT(rounds, 3);
        EXPECT_EQ(game().flow.mode, OpeningScreen) << "the game ended";
        ++games;
    }
    EXPECT_EQ(games, 3);
}

TEST_F(LongGameTest, FourPlayersPlayUntilTheChipsRunOut) {
    for (double clock : {5.0, 4242.0}) {
        const int rounds = play(MultiPlayer, clock, 3000);
        EXPECT_GT(rounds, 3);
        EXPECT_EQ(game().flow.mode, OpeningScreen) << "the game ended";
    }
}

}  // namespace
