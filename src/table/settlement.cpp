#include "flow/blackjack.h"
#include "platform/rounding.h"
#include "screens/table_area.h"

namespace {

enum Outcome { Draw = 0, Win = 1, Loss = 2 };

constexpr const char* kOutOfChips = "You lost all your chips, so your game is over";

struct SplitResult {
    const char* phrase;
    int outcome;
};

// Both halves of a split hand against the dealer, as wins, losses and draws.
SplitResult splitResult(int first, int second, int dealer, int& wins, int& losses) {
    wins = 0;
    losses = 0;
    int draws = 0;
    for (int half : {first, second}) {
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
    if (wins == 2) return {"You won both splits", Win};
    if (losses == 2) return {"You lost both splits", Loss};
    if (draws == 2) return {"You drew both splits", Draw};
    if (wins == 1 && losses == 1) return {"You won one split and lost one split", Draw};
    if (wins == 1) return {"You won one split and drew one split", Win};
    return {"You lost one split and drew one split", Loss};
}

}  // namespace

void Blackjack::resolve() {
    HandRow& dealer = table.dealerHand;
    if (dealer[0] <= 11 && table.isSoft[5]) dealer[0] += 10;
    ctl.lblInsurance->Visible = false;
    for (int i = 0; i <= 3; ++i) ctl.shpInsurance(i).Visible = false;
    if (dealer[0] == 21 && dealer[3] == 0) table.isBlackjack[5] = true;
    const bool dealerBlackjack = table.isBlackjack[5];
    const int dealerTotal = dealer[0];
    const bool single = table.playerMode == SinglePlayer;

    std::array<std::string, 5> phrase;
    for (int h = 1; h <= 4; ++h) {
        const auto hs = static_cast<size_t>(h);
        if (table.bet[hs] == 0) continue;
        int& pool = table.chips[single ? 1 : hs];
        const int stake = table.bet[hs] * (table.isDoubled[hs] ? 2 : 1);
        if (table.insured[hs]) {
            const auto amount = static_cast<int>(plat::CInt(table.bet[hs] / 2.0));
            pool -= amount;
            if (dealerBlackjack) pool += 3 * amount;
        }
        const int total = table.hands[hs][0];
        auto& tally = table.tally[hs];
        int outcome = Draw;
        if (total == 0) {
            phrase[hs] = table.soloHand ? "You surrendered " : "surrendered";
            outcome = Loss;
        } else if (table.isBlackjack[hs] && dealerBlackjack) {
            phrase[hs] = "The dealer has blackjack, and so do you, so it's a draw";
            if (table.insured[hs]) phrase[hs] += "\tplus, you won your insurance bet";
            countOne(tally[3]);
        } else if (table.isBlackjack[hs]) {
            phrase[hs] = "Your Blackjack pays 3 to 2";
            pool = static_cast<int>(plat::CInt(pool + 1.5 * stake));
            countOne(tally[1]);
            outcome = Win;
        } else if (dealerBlackjack && !table.isSplit[hs]) {
            phrase[hs] =
                table.insured[hs] ? "You took insurance, so you protected your bet" : "you lost";
            pool -= stake;
            countOne(tally[2]);
            outcome = Loss;
        } else if (dealerBlackjack) {
            phrase[hs] = "You lost both splits";
            pool -= 2 * table.bet[hs];
            countOne(tally[2]);
            outcome = Loss;
        } else if (table.isSplit[hs]) {
            int wins = 0;
            int losses = 0;
            const SplitResult r =
                splitResult(table.splitFirstHalf[hs][0], total, dealerTotal, wins, losses);
            phrase[hs] = r.phrase;
            outcome = r.outcome;
            pool -= losses * stake;
            pool += wins * stake;
        } else if (total > 21) {
            phrase[hs] = "you lost";
            pool -= stake;
            countOne(tally[2]);
            outcome = Loss;
        } else if (dealerTotal > 21 || total > dealerTotal) {
            phrase[hs] = "you won";
            pool += stake;
            countOne(tally[1]);
            outcome = Win;
        } else if (total == dealerTotal) {
            phrase[hs] = "it's a draw";
            countOne(tally[3]);
        } else {
            phrase[hs] = "you lost";
            pool -= stake;
            countOne(tally[2]);
            outcome = Loss;
        }
        capChips(pool);

        plat::Control& totalLabel = ctl.lblTotal(h - 1);
        const plat::Control& betLabel = ctl.lblBet(h - 1);
        totalLabel.Top = betLabel.Top + betLabel.Height + 300;
        totalLabel.Left = ctl.lblPlayer(h - 1).Left;
        plat::Control& result = ctl.imgResult(h - 1);
        result.Top = totalLabel.Top + 1000;
        result.Left = totalLabel.Left;
        result.Width = totalLabel.Width;
        result.Height = totalLabel.Width;
        static const char* const kPictures[] = {"draw.gif", "tick.gif", "cross.gif"};
        result.LoadPicture(engine.tempFolder + kPictures[outcome]);
        result.ZOrder(0);
        result.Visible = true;
        result.Refresh();
    }

    if (single) {
        placePoolLabel();
    } else {
        for (int h = 1; h <= 4; ++h) {
            placeSeatChipLabel(h);
            if (table.bet[static_cast<size_t>(h)] > 0) ctl.lblAmt(h - 1).Visible = true;
        }
    }
    // On a big screen the dealer's cards reach down to the chip counts; the
    // counts are read in front of them, every digit.
    for (int i = 0; i <= 3; ++i) {
        if (ctl.lblAmt(i).Visible) ctl.lblAmt(i).ZOrder(0);
    }

    const char* const kTitlePrompt =
        "Press function key F 9 to start a new game, or function key F 1 for help.";
    if (single) {
        if (table.chips[1] < 2) {
            sayit2(kOutOfChips);
            engine.speechQueue = kTitlePrompt;
            flow.mode = OpeningScreen;
            return;
        }
    } else {
        // A seat stays in the game while it holds chips to bet, whether or
        // not it played this round: players sitting a round out keep theirs.
        int stillIn = 0;
        for (int h = 1; h <= 4; ++h) {
            const auto hs = static_cast<size_t>(h);
            if (table.chips[hs] >= 2) {
                stillIn += 1;
            } else {
                phrase[hs] = kOutOfChips;
            }
        }
        if (stillIn == 0) {
            sayit2("Everyone lost all their chips, so that's the end of the game.");
            engine.speechQueue = kTitlePrompt;
            flow.mode = OpeningScreen;
            return;
        }
    }

    engine.speakSyncNext = 1;
    std::string& queue = engine.speechQueue;
    queue.clear();
    if (!single) {
        for (int h = 1; h <= 4; ++h) {
            const auto hs = static_cast<size_t>(h);
            if (table.bet[hs] <= 0) continue;
            queue += "\tplayer " + std::to_string(h) + "\t" + phrase[hs] + "\tyou have " +
                     std::to_string(table.chips[hs]) + " chips";
        }
    } else {
        if (table.soloHand) {
            queue = phrase[1];
        } else {
            for (int h = 1; h <= 4; ++h) {
                const auto hs = static_cast<size_t>(h);
                if (table.bet[hs] <= 0) continue;
                queue += "\tHand " + std::to_string(h) + "\t" + phrase[hs];
            }
        }
        queue += "\tyou now have " + std::to_string(table.chips[1]) + " chips";
    }
    flow.lastPrompt = queue;

    plat::Control& key = ctl.imgKey(4);
    key.LoadPicture(engine.tempFolder + "en-0.gif");
    plat::Control& label = ctl.lblOptMenu(3);
    label.setCaption("Continue");
    label.BackStyle = 0;
    label.setBorderStyle(0);
    label.ForeColor = plat::rgb(255, 255, 0);
    key.Height = 1.2f * ctl.lblOptMenu(1).Height;
    key.Width = key.Height;
    const long bandWidth = plat::CInt(key.Width + label.Width + 450.0);
    const long bandHeight = plat::CInt(key.Height + 300.0);
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    const long bandLeft = area.right() - bandWidth - 300;
    const long bandTop = plat::CInt(ctl.imgCard(0).Height / 3.0 + 300);
    plat::Control& band = *ctl.shpSel;
    band.Top = static_cast<float>(bandTop);
    band.Width = static_cast<float>(bandWidth);
    band.Left = static_cast<float>(bandLeft);
    band.Height = static_cast<float>(bandHeight);
    band.FillStyle = 0;
    band.FillColor = 0;
    // The deal may have left the highlight painting white; the band is black.
    band.DrawMode = 13;
    band.ZOrder(0);
    band.Visible = true;
    key.Top = static_cast<float>(bandTop + 150);
    key.Left = static_cast<float>(bandLeft + 150);
    label.Top = static_cast<float>(bandTop + 150);
    label.Left = key.Left + key.Width + 150;
    key.ZOrder(0);
    label.ZOrder(0);
    key.Visible = true;
    label.Visible = true;
}
