/*
 * Settles a finished round: counts the dealer's soft total high, settles each hand that holds a
 * bet against the dealer, changes the chips that hand plays from and its tally, and then decides
 * whether anyone can still bet. One player's hands all play from seat 1's chips; in the
 * four-player game each hand plays from its own seat. settleHand picks one case per hand in a
 * fixed order, surrender first and blackjacks before busts, and splitResult judges the two halves
 * of a split hand.
 */
#include "table/settlement.h"

#include "platform/rounding.h"

namespace {

constexpr const char* kOutOfChips = "You lost all your chips, so your game is over";

struct SplitResult {
    const char* phrase;
    Outcome outcome;
    int wins;
    int losses;
};

// Both halves of a split hand against the dealer.
SplitResult splitResult(int first, int second, int dealer) {
    int wins = 0;
    int losses = 0;
    int draws = 0;
    for (int half : {first, second}) {
        // Busted halves lose even when the dealer busts too, so a dealer bust wins only the halves
        // still standing: halves of 22 and 18 against 23 give one loss and one win, spoken as a
        // draw.
        if (half > 21) losses += 1;
    }
    if (dealer > 21) {
        wins = 2 - losses;
    } else {
        for (int half : {first, second}) {
            if (half > 21) continue;
            if (half > dealer) {
                wins += 1;
            } else if (half < dealer) {
                losses += 1;
            } else {
                draws += 1;
            }
        }
    }
    if (wins == 2) return {"You won both splits", Outcome::Win, wins, losses};
    if (losses == 2) return {"You lost both splits", Outcome::Loss, wins, losses};
    if (draws == 2) return {"You drew both splits", Outcome::Draw, wins, losses};
    if (wins == 1 && losses == 1) {
        return {"You won one split and lost one split", Outcome::Draw, wins, losses};
    }
    if (wins == 1) return {"You won one split and drew one split", Outcome::Win, wins, losses};
    return {"You lost one split and drew one split", Outcome::Loss, wins, losses};
}

// One hand's result against the dealer, applied to its pool; the blackjack's
// payout is made whole from the pool's new total, as the game always has.
HandSettlement settleHand(TableState& table, int h, int& pool) {
    const bool dealerBlackjack = table.isBlackjack[kDealer];
    const int dealerTotal = table.dealerHand[0];
    const int bet = table.bet[h];
    const int stake = bet * (table.isDoubled[h] ? 2 : 1);
    const bool insured = table.insured[h];
    const int total = table.hands[h][0];
    HandSettlement s;
    s.settled = true;
    auto lose = [&](int amount) {
        pool -= amount;
        s.outcome = Outcome::Loss;
        s.counted = Losses;
    };
    if (insured) {
        // Insurance costs half the bet and returns three times that cost on a dealer blackjack: a
        // bet of 10 costs 5 and nets +10 when the dealer has blackjack.
        const auto amount = static_cast<int>(plat::CInt(bet / 2.0));
        pool -= amount;
        if (dealerBlackjack) pool += 3 * amount;
    }
    // A total of 0 marks a surrender; no chips change here and no tally column is counted.
    if (total == 0) {
        s.phrase = table.soloHand ? "You surrendered " : "surrendered";
        s.outcome = Outcome::Loss;
    } else if (table.isBlackjack[h] && dealerBlackjack) {
        s.phrase = "The dealer has blackjack, and so do you, so it's a draw";
        if (insured) s.phrase += "\tplus, you won your insurance bet";
        s.counted = Draws;
    } else if (table.isBlackjack[h]) {
        s.phrase = "Your Blackjack pays 3 to 2";
        // The payout is rounded on the pool's new total: a stake of 10 on a pool of 100 gives 115.
        pool = static_cast<int>(plat::CInt(pool + 1.5 * stake));
        s.outcome = Outcome::Win;
        s.counted = Wins;
    } else if (dealerBlackjack && !table.isSplit[h]) {
        s.phrase = insured ? "You took insurance, so you protected your bet" : "you lost";
        lose(stake);
    } else if (dealerBlackjack) {
        s.phrase = "You lost both splits";
        // Against a dealer blackjack a split hand loses the bet on both halves, whether or not it
        // was doubled.
        lose(2 * bet);
    } else if (table.isSplit[h]) {
        const SplitResult r = splitResult(table.splitFirstHalf[h][0], total, dealerTotal);
        s.phrase = r.phrase;
        s.outcome = r.outcome;
        // Each half wins or loses one stake, so one win and one loss leave the pool unchanged.
        pool -= r.losses * stake;
        pool += r.wins * stake;
    } else if (total > 21) {
        s.phrase = "you lost";
        lose(stake);
    } else if (dealerTotal > 21 || total > dealerTotal) {
        s.phrase = "you won";
        pool += stake;
        s.outcome = Outcome::Win;
        s.counted = Wins;
    } else if (total == dealerTotal) {
        s.phrase = "it's a draw";
        s.counted = Draws;
    } else {
        s.phrase = "you lost";
        lose(stake);
    }
    return s;
}

}  // namespace

RoundSettlement settleHands(TableState& table) {
    HandRow& dealer = table.dealerHand;
    // A soft total of 11 or under counts its ace as 11: an ace and a six, held as 7, settle as 17.
    if (dealer[0] <= 11 && table.isSoft[kDealer]) dealer[0] += 10;
    // Only a dealer 21 with no third card in the row counts as blackjack.
    if (dealer[0] == 21 && dealer[3] == 0) table.isBlackjack[kDealer] = true;
    const bool single = table.playerMode == SinglePlayer;

    RoundSettlement round;
    for (int h = 1; h <= 4; ++h) {
        if (table.bet[h] == 0) continue;
        int& pool = table.chips[single ? 1 : h];
        const int before = pool;
        HandSettlement& s = round.hands[h];
        s = settleHand(table, h, pool);
        // poolChange is measured after capChips, so it is the change the pool keeps.
        capChips(pool);
        s.poolChange = pool - before;
        if (s.counted != NoTally) countOne(table.tally[h][s.counted]);
    }

    if (single) {
        // Two chips is the least that keeps a player in the game.
        if (table.chips[1] < 2) round.end = GameEnd::PlayerOutOfChips;
        return round;
    }
    // A seat stays in the game while it holds chips to bet, whether or not it
    // played this round: players sitting a round out keep theirs.
    int stillIn = 0;
    for (int h = 1; h <= 4; ++h) {
        if (table.chips[h] >= 2) {
            stillIn += 1;
        } else {
            // This replaces whatever phrase the seat's hand was given above.
            round.hands[h].phrase = kOutOfChips;
        }
    }
    if (stillIn == 0) round.end = GameEnd::EveryoneOutOfChips;
    return round;
}
