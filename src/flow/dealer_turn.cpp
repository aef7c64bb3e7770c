#include "flow/blackjack.h"
#include "platform/rounding.h"
#include "screens/bet_caption.h"
#include "screens/table_area.h"

namespace {

std::string totalCaption(int total) {
    return total > 21 ? "Bust" : std::to_string(total);
}

}  // namespace

// A hand the dealer must play against: it has a bet and something standing
// at 21 or less that is not a blackjack. A split hand counts its first half
// too, so a standing first half still meets the dealer after a bust second.
bool Blackjack::handIsLive(int h) const {
    const auto hs = static_cast<size_t>(h);
    if (table.bet[hs] <= 0) return false;
    if (table.hands[hs][0] <= 21 && !table.isBlackjack[hs]) return true;
    return table.isSplit[hs] && table.splitFirstHalf[hs][0] <= 21;
}

// The dealer's soft total of 7 to 11 counts its ace as 11 from here on.
void Blackjack::dealerSoftConversion() {
    int& total = table.dealerHand[0];
    if (table.isSoft[5] && total >= 7 && total <= 11) total += 10;
}

BlockResult Blackjack::dealerTurn() {
    for (int i = 0; i <= 9; ++i) {
        ctl.imgOption(i).Visible = false;
        ctl.imgOption(i).Refresh();
    }
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    const auto H = static_cast<float>(svc.host.screenHeight());
    const long u = plat::CInt((static_cast<double>(area.width) - 3000) / 4);
    ctl.shpSel->Visible = false;

    for (int i = 1; i <= 4; ++i) {
        const auto hs = static_cast<size_t>(i);
        const auto x = static_cast<float>(area.left + (u + 600) * (i - 1) + 600);
        ctl.imgPlayer(i - 1).Visible = false;
        plat::Control& box = ctl.shpArea(i - 1);
        box.Visible = false;
        if (table.bet[hs] <= 0) continue;

        plat::Control& caption = ctl.lblPlayer(i - 1);
        caption.Left = x;
        caption.Top = H / 2;
        caption.Width = static_cast<float>(u);
        caption.Alignment = 2;
        caption.setCaption((table.playerMode == SinglePlayer ? "Hand " : "Player ") +
                           std::to_string(i));
        caption.Visible = true;

        plat::Control& betLabel = ctl.lblBet(i - 1);
        betLabel.Left = x;
        betLabel.Top = caption.Top + caption.Height;
        betLabel.Width = static_cast<float>(u);
        betLabel.setCaption(betCaption(table.bet[hs]));
        betLabel.Visible = true;

        box.Top = caption.Top - 150;
        box.Left = x - 300;
        box.Width = static_cast<float>(u + 600);
        box.Height = H / 2;
        box.FillStyle = 0;
        box.FillColor = ctl.shpSel->FillColor;
        box.ZOrder(1);
        box.Visible = true;

        plat::Control& total = ctl.lblTotal(i - 1);
        total.Left = x;
        total.Top = static_cast<float>(plat::CInt(betLabel.Top + betLabel.Height + 300.0));
        total.Width = static_cast<float>(u);
        total.Visible = true;
        std::string text = table.isBlackjack[hs] ? "BJ" : totalCaption(table.hands[hs][0]);
        if (table.isDoubled[hs]) text += "*";
        if (table.isSplit[hs]) text = totalCaption(table.splitFirstHalf[hs][0]) + "\r" + text;
        total.setCaption(text);
    }

    int live = 0;
    for (int i = 1; i <= 4; ++i) {
        if (handIsLive(i)) live += 1;
    }
    HandRow& dealer = table.dealerHand;
    if (live == 0) {
        if (!table.european) {
            plat::Control& hole = ctl.imgCard(10);
            hole.LoadPicture(cardPicture(dealer[2]));
            hole.ZOrder(0);
            hole.Visible = true;
            hole.Refresh();
            playit();
            sayit2("The dealer's hidden card is " + cardWords(dealer[2]));
        }
        flow.mode = Settlement;
        return BlockResult::ToPump;
    }

    if (table.european && cardValue(dealer[1]) == 1) {
        ctl.lblInsurance->Visible = true;
        for (int i = 1; i <= 4; ++i) {
            if (!table.insured[static_cast<size_t>(i)]) continue;
            ctl.shpInsurance(i - 1).ZOrder(0);
            ctl.shpInsurance(i - 1).Visible = true;
        }
    }

    turnholecard();
    dealerSoftConversion();

    // The house has won before drawing when no hand reaches its total.
    if (dealer[0] >= 17) {
        bool reached = false;
        for (int i = 1; i <= 4; ++i) {
            const auto hs = static_cast<size_t>(i);
            if (table.bet[hs] <= 0) continue;
            auto reaches = [&](int t) { return t >= dealer[0] && t <= 21; };
            if (reaches(table.hands[hs][0]) ||
                (table.isSplit[hs] && reaches(table.splitFirstHalf[hs][0]))) {
                reached = true;
            }
        }
        if (!reached) {
            std::string effect = "4";
            playit2(effect);
        }
    }
    if (table.european && table.isBlackjack[5]) {
        flow.mode = Settlement;
        return BlockResult::ToPump;
    }

    while (true) {
        dealerSoftConversion();
        if (dealer[0] >= 17 || handIsFull(5)) break;
        drawacard();
    }

    if (dealer[0] > 21) {
        std::string effect = "2";
        playit2(effect);
    } else {
        if (dealer[0] == 21) {
            std::string effect = "4";
            playit2(effect);
        }
        engine.speechQueue = "The dealer stands on " + std::to_string(dealer[0]);
    }
    flow.mode = Settlement;
    return BlockResult::ToPump;
}

BlockResult Blackjack::settleRound() {
    resolve();
    if (flow.mode == OpeningScreen) return BlockResult::ToPump;
    flow.mode = RoundOver;
    engine.speechQueue += "\tPress the enter key for the next hand.";
    return BlockResult::ToPump;
}

BlockResult Blackjack::roundOverKeys() {
    if (KeyCode == vk::Space) {
        if (table.playerMode == SinglePlayer) {
            engine.speechQueue = flow.lastPrompt;
        } else {
            engine.speechQueue.clear();
            for (int i = 1; i <= 4; ++i) {
                if (table.bet[static_cast<size_t>(i)] <= 0) continue;
                engine.speechQueue += "\tp" + std::to_string(i) + "\tyou have " +
                                      std::to_string(table.chips[static_cast<size_t>(i)]) +
                                      " chips";
            }
        }
    } else if (KeyCode == vk::Enter) {
        newround();
    }
    return BlockResult::ToPump;
}
