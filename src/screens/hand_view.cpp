/*
 * Draws the view of the hand being played. highlighthand hides every seat and every drawn card,
 * lays the highlight band across the table, and shows the current hand's two opening cards with
 * the dealer's. showscore puts the total picture after a hand's last card. showChoices places the
 * hand's badge and its option buttons in the band. All of them use table.currentHand or a hand
 * number from 1 to 4; that hand's opening cards are imgCard(h) and imgCard(h+5).
 */
#include "flow/blackjack.h"
#include "platform/rounding.h"
#include "screens/table_area.h"
#include "table/hand_rules.h"

void Blackjack::highlighthand() {
    const int h = table.currentHand;
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    const auto H = static_cast<float>(svc.host.screenHeight());
    for (int i = 0; i <= 3; ++i) {
        ctl.lblPlayer(i).Visible = false;
        ctl.lblBet(i).Visible = false;
        ctl.shpArea(i).Visible = false;
    }
    // Every card is hidden except the dealer's two fixed pictures.
    for (int i = 1; i <= cardpic::LastDrawn; ++i) {
        if (i != cardpic::DealerUp && i != cardpic::DealerHole) ctl.imgCard(i).Visible = false;
    }
    plat::Control& band = *ctl.shpSel;
    // The band starts where bettingScreen put the first seat box, 300 twips above a quarter of the
    // screen.
    band.Top = ctl.shpArea(0).Top;
    band.Left = static_cast<float>(area.left + 300);
    band.Width = static_cast<float>(area.width - 600);
    band.Height = H / 2;
    band.BackStyle = 0;
    band.DrawMode = plat::drawmode::CopyPen;
    band.FillStyle = 0;
    band.FillColor = plat::rgb(255, 255, 0xCF);
    band.ZOrder(1);
    band.Visible = true;

    plat::Control& first = ctl.imgCard(h);
    const plat::Control& caption = ctl.lblPlayer(h - 1);
    first.Left = static_cast<float>(area.left + 600);
    first.Top = caption.Top + caption.Height + 1200;
    first.ZOrder(0);
    first.Visible = true;
    plat::Control& second = ctl.imgCard(h + 5);
    second.Top = first.Top;
    second.Left = first.Left + 300 + first.Width;
    second.ZOrder(0);
    second.Visible = true;
    ctl.imgCard(cardpic::DealerUp).Visible = true;
    // Under European rules the hole card stays hidden here.
    if (!table.european) ctl.imgCard(cardpic::DealerHole).Visible = true;
}

void Blackjack::showscore() {
    const int h = table.currentHand;
    const HandRow& row = handRow(table, h);
    const int n = cardCount(row);
    // row[0] holds the total with aces counted as one, so a soft total shows 10 more: a soft 7
    // loads "soft-17". A soft 11 is 21: "bj" for two cards in a hand that was not split, else
    // "hard-21".
    const int t = row[0];
    const bool soft = table.isSoft[h];
    std::string picture;
    if (t > 21) {
        picture = "cross";
    } else if (soft && t == 11) {
        picture = n == 2 && !table.isSplit[h] ? "bj" : "hard-21";
    } else if (soft) {
        picture = "soft-" + std::to_string(t + 10);
    } else {
        picture = "hard-" + std::to_string(t);
    }
    plat::Control& score = *ctl.imgScore;
    score.LoadPicture(engine.tempFolder + picture + ".gif");
    const plat::Control& first = ctl.imgCard(h);
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    score.Top = first.Top - 600;
    // x is just past the last card: with the first card at left+600, width 1095 and 3 cards, x is
    // left+4485. A picture starting beyond right-1200 moves to right-1800, so the 1200-wide
    // picture ends 600 inside the edge.
    long x = plat::CInt((first.Width + 300.0) * n + first.Left - 300);
    if (x > area.right() - 1200) x = area.right() - 1800;
    score.Left = static_cast<float>(x);
    score.Width = 1200;
    score.Height = 1200;
    score.ZOrder(0);
    score.Visible = true;
    score.Refresh();
}

// The hand's badge and its choice buttons, hit to the last one offered.
void Blackjack::showChoices(int h, int last) {
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    const auto W = static_cast<double>(area.width);  // the table's, the screen's up to 4:3
    plat::Control& badge = ctl.imgPlayer(h - 1);
    badge.Top = ctl.shpSel->Top + 150;
    badge.Left = static_cast<float>(area.left + 600);
    badge.Width = 1200;
    badge.Height = 1200;
    badge.Visible = true;

    const auto y = static_cast<float>(plat::CInt(ctl.shpSel->Top + 300.0));
    for (int i = 0; i <= 9; ++i) {
        ctl.imgOption(i).Top = y;
        ctl.imgOption(i).Visible = false;
    }
    // With last 3 there are four buttons, each (W-5000)/4 wide. Otherwise the width is (W-3900)/5:
    // at W 12000 that is 1620, giving buttons 1920 wide at left+2100, 4020 and so on.
    const long u = last == 3 ? plat::CInt((W - 5000) / 4) : plat::CInt((W - 3900) / 5);
    for (int i = 0; i <= 9; ++i) {
        ctl.imgOption(i).Width = static_cast<float>(u + 300);
        ctl.imgOption(i).Height = static_cast<float>(u) / 3 + 100;
    }
    for (int c = 0; c <= last; ++c) {
        const auto left = static_cast<float>(area.left + c * (u + 300) + 2100);
        ctl.imgOption(c).Left = left;
        // Button c+5 takes the same left as button c but is not made visible here.
        ctl.imgOption(c + 5).Left = left;
        ctl.imgOption(c).Visible = true;
    }
}
