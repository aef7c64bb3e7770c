/*
 * Lays out the betting screen as four seat columns sized from the table area: a caption, a
 * numbered badge, a bet label and a box around them. It then adds the title and the chip labels.
 * In single-player mode one pool, chips[1], pays for all four hands, so bets are dropped until
 * they fit. In multi-player mode each seat's bet is capped at that seat's own chips. Last, every
 * hand's cards and flags are cleared and the betting key strip is shown. Table arrays count seats
 * from 1, control arrays from 0.
 */
#include "flow/blackjack.h"
#include "platform/rounding.h"
#include "screens/bet_caption.h"
#include "screens/table_area.h"

// The single player's pool, centred above the seats.
void Blackjack::placePoolLabel() {
    plat::Control& pool = ctl.lblAmt(0);
    const plat::Control& box = ctl.shpArea(0);
    // The pool sits 300 twips above the first seat box but is centred on the screen, not on the
    // box.
    pool.Top = box.Top - pool.Height - 300;
    pool.Width = box.Width;
    pool.Left = (static_cast<float>(svc.host.screenWidth()) - pool.Width) / 2;
    pool.setCaption(std::to_string(table.chips[1]) + " chips");
    pool.Visible = true;
}

// A player's chips, over the seat's own box; the caller decides whether it shows.
void Blackjack::placeSeatChipLabel(int seat) {
    plat::Control& amount = ctl.lblAmt(seat - 1);
    const plat::Control& box = ctl.shpArea(seat - 1);
    amount.Top = box.Top - amount.Height - 300;
    amount.Width = box.Width;
    amount.Left = box.Left;
    // The caption shows the chips of that seat, read from the table arrays that count from 1.
    amount.setCaption(std::to_string(table.chips[seat]));
}

void Blackjack::bettingScreen() {
    const double W = svc.host.screenWidth();
    const double H = svc.host.screenHeight();
    const TableArea area = tableArea(svc.host.screenWidth(), svc.host.screenHeight());
    ctl.picbox->BackColor = plat::rgb(0, 64, 0);
    for (int i = 0; i <= 3; ++i) ctl.shpArea(i).FillStyle = 1;

    // Columns start a quarter of the way down the screen. The four columns share the table width
    // less 3000 twips: at width 12000, w is 2250 and columns start at left+600, 3450, 6300 and
    // 9150. The last one ends 600 from the edge.
    const long t = plat::CInt(H / 4);
    const long w = plat::CInt((static_cast<double>(area.width) - 3000) / 4);
    const bool single = table.playerMode == SinglePlayer;

    for (int i = 0; i <= 3; ++i) {
        const int n = i + 1;
        const auto x = static_cast<float>(area.left + (w + 600) * i + 600);

        plat::Control& player = ctl.lblPlayer(i);
        player.Left = x;
        player.Top = static_cast<float>(t);
        player.Width = static_cast<float>(w);
        player.Alignment = 2;
        player.setCaption((single ? "Hand " : "Player ") + std::to_string(n));

        plat::Control& badge = ctl.imgPlayer(i);
        badge.Left = x;
        badge.Top = static_cast<float>(t);
        badge.Width = static_cast<float>(w);
        // The badge is square, w by w, and the bet label sits 600 twips below it.
        badge.Height = static_cast<float>(w);
        badge.LoadPicture(engine.tempFolder + std::to_string(n) + ".gif");
        badge.ZOrder(0);
        badge.Visible = true;

        plat::Control& betLabel = ctl.lblBet(i);
        betLabel.Left = x;
        betLabel.Top = badge.Top + static_cast<float>(w) + 600;
        betLabel.Width = static_cast<float>(w);
        betLabel.setCaption(betCaption(table.bet[n]));
        betLabel.Visible = true;

        plat::Control& box = ctl.shpArea(i);
        // Each box reaches 300 twips past its column on every side but the bottom, and is half the
        // screen tall.
        box.Top = static_cast<float>(t - 300);
        box.Left = x - 300;
        box.Width = static_cast<float>(w + 600);
        box.Height = static_cast<float>(H / 2);
        box.ZOrder(1);
        box.Visible = true;
    }

    plat::Control& title = ctl.lblOptMenu(0);
    title.setCaption(single ? " One Player Game " : " Multi-player Game ");
    title.Top = 300;
    // The font is set before centring because the title sizes itself to its caption, so its Width
    // is only right after both are set.
    title.setFontSize(ctl.lblOptMenu(1).FontSize());
    title.Left = static_cast<float>((W - title.Width) / 2);
    title.Visible = true;

    if (single) {
        placePoolLabel();
        // Whole bets go, the highest hand first, until the rest fit in the pool.
        for (int h = 4; h >= 1; --h) {
            // The sum is recomputed on every pass and added as long long so four large bets cannot
            // overflow int. With 100 chips and bets 50, 40, 30, 20, hand 4 goes (sum 120), then
            // hand 3 (90 fits), and hands 2 and 1 stay.
            const long long sum =
                static_cast<long long>(table.bet[1]) + table.bet[2] + table.bet[3] + table.bet[4];
            if (table.chips[1] - sum < 0) table.bet[h] = 0;
        }
        for (int i = 0; i <= 3; ++i) {
            // The captions are written again because the loop above may have zeroed some bets.
            ctl.lblBet(i).setCaption(betCaption(table.bet[i + 1]));
        }
    } else {
        for (int n = 1; n <= 4; ++n) {
            placeSeatChipLabel(n);
            ctl.lblAmt(n - 1).Visible = true;
            int& bet = table.bet[n];
            // A bet larger than the seat's chips is cut to the chips, and only then is its caption
            // rewritten.
            if (bet > table.chips[n]) {
                bet = table.chips[n];
                ctl.lblBet(n - 1).setCaption(betCaption(bet));
            }
        }
    }

    for (int h = 1; h <= 4; ++h) {
        // The hands are cleared after the layout so that the next deal starts from empty hands and
        // unset flags, the dealer's hand included.
        table.hands[h].fill(0);
        table.insured[h] = false;
        table.isSplit[h] = false;
        table.isSoft[h] = false;
        table.isBlackjack[h] = false;
        table.isDoubled[h] = false;
    }
    table.dealerHand.fill(0);
    // Totals stay hidden until cards are dealt.
    for (int i = 0; i <= 3; ++i) ctl.lblTotal(i).Visible = false;

    bettingKeyStrip();
}
