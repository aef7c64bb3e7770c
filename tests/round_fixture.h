#pragma once

#include <array>
#include <string>
#include <vector>

#include "game_fixture.h"

// A round on a stacked shoe: the cards in dealing order, then filler.
class RoundTest : public GameTest {
protected:
    struct Setup {
        int playerMode = SinglePlayer;
        bool european = true;
        std::array<int, 4> chips{100, 100, 100, 100};
        std::array<int, 4> bets{10, 0, 0, 0};
        std::vector<std::string> cards;
        bool animation = true;
    };

    // Opens the betting round, deals with Enter and lets the game run until
    // it waits for the player.
    void startRound(const Setup& s) {
        h->waitForPlayer();
        Blackjack& g = game();
        g.table.playerMode = s.playerMode;
        g.table.european = s.european;
        g.table.deckCount = 1;
        g.flow.preferences[2] = s.animation ? 0 : 1;
        for (int i = 0; i < 4; ++i) {
            g.table.chips[static_cast<size_t>(i) + 1] = s.chips[static_cast<size_t>(i)];
            g.table.bet[static_cast<size_t>(i) + 1] = s.bets[static_cast<size_t>(i)];
        }
        for (int i = 1; i <= 52; ++i) {
            g.table.shoe[static_cast<size_t>(i)] = static_cast<size_t>(i) <= s.cards.size()
                                                       ? s.cards[static_cast<size_t>(i) - 1]
                                                       : "5d";
        }
        g.table.shoePosition = 0;
        g.flow.mode = OpeningScreen;
        g.newround();
        h->waitForPlayer();
        mark = h->transcript.size();
        h->key(vk::Enter);
        h->waitForPlayer();
    }

    // Selects choice c (0 Hit, 1 Stand, 2 Double, 3 Surrender, 4 Split) with
    // the arrow keys and carries it out with Enter.
    void choose(int c) {
        for (int presses = 0; game().table.selection != c; ++presses) {
            ASSERT_LT(presses, 6) << "choice " << c << " is not offered";
            h->key(vk::Right);
        }
        h->key(vk::Enter);
        h->waitForPlayer();
    }

    // Everything said, asynchronously or not, since the mark.
    std::vector<std::string> heard() {
        std::vector<std::string> out;
        for (size_t i = mark; i < h->transcript.size(); ++i) {
            const auto& e = h->transcript.events()[i];
            if (e.kind == "say" || e.kind == "say-sync") out.push_back(e.text);
        }
        return out;
    }
    bool heardLine(const std::string& line) {
        for (const std::string& s : heard()) {
            if (s == line) return true;
        }
        return false;
    }
    std::vector<std::string> sounds() { return h->transcript.texts("sound", mark); }
    HandRow& hand(int n) { return game().table.hands[static_cast<size_t>(n)]; }
};
