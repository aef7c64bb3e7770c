#include "flow/blackjack.h"
#include "platform/rounding.h"
#include "screens/table_area.h"

namespace {

const char* const kChoiceNames[] = {"Hit", "Stand", "Double", "Surrender", "Split"};

enum Choice { Hit = 0, Stand = 1, Double = 2, Surrender = 3, Split = 4 };

}  // namespace

// What the hand being played could still stake on a double or a split.
long long Blackjack::spareChips(int hand) const {
    if (table.playerMode == SinglePlayer) {
        long long spare = table.chips[1];
        for (size_t i = 1; i <= 4; ++i) {
            const int bet = table.bet[i];
            spare -= bet;
            if (table.insured[i]) spare -= plat::CInt(bet / 2.0);
            if (table.isDoubled[i]) spare -= bet;
            if (table.isSplit[i]) spare -= bet;
        }
        return spare;
    }
    const auto h = static_cast<size_t>(hand);
    double spare = static_cast<double>(table.chips[h]) - table.bet[h];
    if (table.insured[h]) spare -= table.bet[h] / 2.0;
    return plat::CInt(spare);
}

BlockResult Blackjack::firstHandTurn() {
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    for (int i = 0; i <= 3; ++i) ctl.lblPlayer(i).Width = static_cast<float>(area.width);
    nextHandStep();
    return BlockResult::ToPump;
}

void Blackjack::nextHandStep() {
    while (true) {
        ctl.imgScore->Visible = false;
        const int next = nextplayer();
        table.currentHand = next;
        if (next == 5) {
            flow.mode = DealerTurn;
            return;
        }
        HandRow& row = table.hands[static_cast<size_t>(next)];
        if (row[0] == 11 && table.isSoft[static_cast<size_t>(next)]) row[0] = 21;
        // A blackjack has been announced and does not decide.
        if (row[0] != 21) return;
    }
}

BlockResult Blackjack::playerTurnKeys() {
    const int h = table.currentHand;
    if (h < 1 || h > 4) return BlockResult::ToPump;

    if (KeyCode == vk::Left || KeyCode == vk::Right) {
        int last = 4;
        if (!ctl.imgOption(4).Visible && table.selection != Split) last = 3;
        if (!ctl.imgOption(2).Visible && table.selection != Double) last = 1;
        table.selection += KeyCode == vk::Left ? -1 : 1;
        if (table.selection < 0) table.selection = last;
        if (table.selection > last) table.selection = 0;
        for (int c = 0; c <= last; ++c) {
            ctl.imgOption(c).Visible = true;
            ctl.imgOption(c + 5).Visible = false;
        }
        plat::Control& lit = ctl.imgOption(table.selection + 5);
        lit.Visible = true;
        lit.ZOrder(0);
        engine.speechQueue = kChoiceNames[table.selection];
    } else if (KeyCode == vk::Space) {
        engine.speechQueue = flow.lastPrompt;
    } else if (KeyCode == vk::Enter && table.selection >= 0) {
        for (int i = 0; i <= 9; ++i) {
            ctl.imgOption(i).Visible = false;
            ctl.imgOption(i).Refresh();
        }
        carryOutChoice(h);
    }
    return BlockResult::ToPump;
}

void Blackjack::carryOutChoice(int h) {
    const auto hs = static_cast<size_t>(h);
    HandRow& row = table.hands[hs];
    std::string limit = "limit";
    int choice = table.selection;
    // A split goes on with a hit, a hit of 21 or more on a split hand with a
    // stand, and the stand of a first half with the hit of the second.
    while (true) {
        switch (choice) {
            case Split: {
                if (spareChips(h) < table.bet[hs]) {
                    playit2(limit);
                    sayit2("You haven't got enough chips to split this hand.");
                    showoptions();
                    return;
                }
                table.splitFirstHalf[hs].fill(0);
                table.splitSecondHalf[hs].fill(0);
                table.isSplit[hs] = true;
                table.splitSecondHalf[hs][1] = row[2];
                row[2] = 0;
                row[0] = cardValue(row[1]);
                table.splitSecondHalf[hs][0] = cardValue(table.splitSecondHalf[hs][1]);
                ctl.imgCard(h + 5).Visible = false;
                // The half's own pictures only, so that a long row squeezes right.
                table.handImages.fill(-1);
                table.handImages[0] = 1;
                table.handImages[1] = h;
                plat::Control& caption = ctl.lblPlayer(0);
                caption.setCaption("Split #1");
                caption.Top = ctl.imgCard(h).Top - caption.Height;
                const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
                caption.Width = static_cast<float>(area.width);
                caption.Left = static_cast<float>(area.left + 1500);
                caption.Alignment = 0;
                caption.Visible = true;
                sayit2("split 1");
                table.isSoft[hs] = cardValue(row[1]) == 1;
                table.selection = Hit;
                choice = Hit;
                continue;
            }
            case Hit:
                if (handIsFull(h)) {
                    sayit2("This hand holds twelve cards and cannot take another.");
                    showoptions();
                    return;
                }
                drawacard();
                if (row[0] > 21) {
                    std::string bust = "3";
                    playit2(bust);
                    sayit2("You are bust");
                }
                if (row[0] == 11 && table.isSoft[hs]) row[0] = 21;
                if (row[0] == 21) {
                    std::string good = "1";
                    playit2(good);
                    sayit2("You have 21");
                }
                if (row[0] >= 21) {
                    if (table.isSplit[hs]) {
                        showoptions();
                        table.selection = Stand;
                        choice = Stand;
                        continue;
                    }
                    nextHandStep();
                    return;
                }
                showoptions();
                return;
            case Double:
                if (spareChips(h) < table.bet[hs]) {
                    playit2(limit);
                    sayit2("You haven't got enough chips to double on this hand.");
                    showoptions();
                    return;
                }
                table.isDoubled[hs] = true;
                drawacard();
                if (row[0] > 21) {
                    std::string bust = "3";
                    playit2(bust);
                    sayit2("You are bust");
                } else {
                    if (table.isSoft[hs] && row[0] <= 11) row[0] += 10;
                    if (row[0] == 21) {
                        std::string good = "1";
                        playit2(good);
                    }
                    sayit2("You have " + std::to_string(row[0]));
                }
                nextHandStep();
                return;
            case Stand:
                if (table.isSoft[hs] && row[0] <= 11) row[0] += 10;
                if (row[0] <= 21) sayit2("You stand on " + std::to_string(row[0]));
                if (table.isSplit[hs] && table.splitFirstHalf[hs][2] == 0) {
                    table.splitFirstHalf[hs] = row;
                    row = table.splitSecondHalf[hs];
                    for (int i = 11; i <= 60; ++i) ctl.imgCard(i).Visible = false;
                    plat::Control& second = ctl.imgCard(h + 5);
                    second.Left = static_cast<float>(
                        tableArea(svc.host.screenWidth(), svc.host.screenHeight()).left + 600);
                    second.Visible = true;
                    table.handImages.fill(-1);
                    table.handImages[0] = 1;
                    table.handImages[1] = h + 5;
                    ctl.lblPlayer(0).setCaption("Split #2");
                    ctl.lblPlayer(0).Visible = true;
                    sayit2("split 2");
                    table.isSoft[hs] = cardValue(row[1]) == 1;
                    table.selection = Hit;
                    choice = Hit;
                    continue;
                }
                nextHandStep();
                return;
            case Surrender: {
                sayit2("Hand surrendered. You retain half your bet.");
                // What the pool keeps is rounded, half to even: an odd bet of 5
                // from 5 chips leaves 2.
                int& pool = table.chips[table.playerMode == SinglePlayer ? 1 : hs];
                pool = static_cast<int>(plat::CInt(pool - table.bet[hs] / 2.0));
                if (table.playerMode == SinglePlayer && table.soloHand) {
                    sayit2("I will play my hand to see what would have happened");
                }
                row[0] = 0;
                countOne(table.tally[hs][2]);
                nextHandStep();
                return;
            }
            default:
                return;
        }
    }
}

void Blackjack::imgOption_Click(int Index) {
    if (flow.mode != PlayerTurn || Index < 0 || Index > 9) return;
    table.selection = Index >= 5 ? Index - 5 : Index;
    Form_KeyDown(vk::Enter, 0);
    plat::Control& plain = ctl.imgOption(table.selection);
    plat::Control& lit = ctl.imgOption(table.selection + 5);
    plain.Visible = false;
    lit.Visible = true;
    plain.Refresh();
    lit.Refresh();
    engine.currentPhrase = kChoiceNames[table.selection];
    sayit2(engine.currentPhrase);
    svc.host.Sleep(500);
}
