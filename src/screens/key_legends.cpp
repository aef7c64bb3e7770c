/*
 * Lays out the key legends drawn over the table: five key pictures (left, right, up, down and
 * Enter, by their keypic names) with three yellow captions, for the betting strip and the
 * insurance question. legendPicturesAndCaptions reloads the pictures, captions and styles three
 * labels and makes every key square; each layout then places keys and captions, and showLegend
 * brings them to the front and shows them. The shpSel band is reused behind the legends, and the
 * key size depends on the current height of lblOptMenu(1).
 */
#include "flow/blackjack.h"
#include "platform/rounding.h"

namespace {

constexpr plat::Colour kYellow = plat::rgb(255, 255, 0);

}  // namespace

// Undoes the pressed look a click gives a key picture.
void Blackjack::resetKeyPictures() {
    // Entry i is loaded into imgKey(i), so the order here fixes which picture each key index
    // shows.
    static const char* const kPictures[] = {"cl-0.gif", "cr-0.gif", "cu-0.gif", "cd-0.gif",
                                            "en-0.gif"};
    for (int i = 0; i <= 4; ++i) ctl.imgKey(i).LoadPicture(engine.tempFolder + kPictures[i]);
}

// The five key pictures and three captions every legend shares: pictures
// loaded afresh (undoing a pressed look), captions styled as captions again,
// pictures square at one and a half caption lines.
void Blackjack::legendPicturesAndCaptions(int firstCaption, const char* const captions[3]) {
    resetKeyPictures();
    for (int k = 0; k < 3; ++k) ctl.lblOptMenu(firstCaption + k).setCaption(captions[k]);
    for (int k = 0; k < 3; ++k) {
        plat::Control& caption = ctl.lblOptMenu(firstCaption + k);
        caption.BackStyle = 0;
        caption.setBorderStyle(0);
        caption.ForeColor = kYellow;
    }
    for (int i = 0; i <= 4; ++i) {
        plat::Control& key = ctl.imgKey(i);
        // The key size always comes from lblOptMenu(1), even when firstCaption is 17, so every
        // legend gets the same key size while that label's font stays the same; a label 300 twips
        // high gives keys 450 by 450.
        key.Height = 1.5f * ctl.lblOptMenu(1).Height;
        key.Width = key.Height;
    }
}

void Blackjack::showLegend(int firstLabel, int lastLabel) {
    for (int i = 0; i <= 4; ++i) {
        ctl.imgKey(i).ZOrder(0);
        ctl.imgKey(i).Visible = true;
    }
    // The caption range is inclusive; the options page passes 0 to 19 and so shows every label on
    // its page.
    for (int i = firstLabel; i <= lastLabel; ++i) {
        ctl.lblOptMenu(i).ZOrder(0);
        ctl.lblOptMenu(i).Visible = true;
    }
}

void Blackjack::bettingKeyStrip() {
    const double W = svc.host.screenWidth();
    const double H = svc.host.screenHeight();

    plat::Control& band = *ctl.shpSel;
    // The band is placed but left hidden; only its Top is used, as the anchor of the first key
    // row. With H = 9000 it starts at 6750, so the keys sit at 7050.
    band.Top = static_cast<float>(0.75 * H);
    band.Height = static_cast<float>(0.5 * H);
    band.Left = 0;
    band.Width = static_cast<float>(W);
    band.FillColor = 0;
    band.DrawMode = plat::drawmode::CopyPen;
    band.ZOrder(0);
    band.Visible = false;

    static const char* const kCaptions[] = {"Select hand", "Change bet", "Continue"};
    legendPicturesAndCaptions(1, kCaptions);

    const long y1 = plat::CInt(band.Top + 300.0);
    // Indices 0 to 3 are the four arrow keys on the first row; Enter gets a second row below.
    for (int i = 0; i <= 3; ++i) ctl.imgKey(i).Top = static_cast<float>(y1);
    ctl.lblOptMenu(1).Top = static_cast<float>(y1 + 150);
    ctl.lblOptMenu(2).Top = static_cast<float>(y1 + 150);

    ctl.imgKey(keypic::Left).Left = 300;
    // With square keys of width w, the left key spans 300 to 300 + w and the right key starts at w
    // + 450, leaving 150 between them; the caption then starts 150 past the right key at 2w + 600.
    ctl.imgKey(keypic::Right).Left = ctl.imgKey(keypic::Right).Width + 450;
    ctl.lblOptMenu(1).Left = 2 * ctl.imgKey(keypic::Right).Width + 600;
    ctl.lblOptMenu(2).Left = static_cast<float>(W - ctl.lblOptMenu(2).Width - 300);
    // The second caption ends 300 from the screen's right edge, the down key sits 150 to its left,
    // and the up key ends 150 before the down key.
    ctl.imgKey(keypic::Up).Left = ctl.lblOptMenu(2).Left - 2 * ctl.imgKey(keypic::Up).Width - 300;
    ctl.imgKey(keypic::Down).Left = ctl.lblOptMenu(2).Left - ctl.imgKey(keypic::Down).Width - 150;

    // The second row starts 300 below the first key row; Enter ends 75 left of the screen's middle
    // and its caption starts 75 right of it.
    const long y2 = plat::CInt(static_cast<double>(y1) + ctl.imgKey(keypic::Left).Height + 300);
    ctl.imgKey(keypic::Enter).Top = static_cast<float>(y2);
    ctl.imgKey(keypic::Enter).Left =
        static_cast<float>(0.5 * W - ctl.imgKey(keypic::Enter).Width - 75);
    ctl.lblOptMenu(3).Top = static_cast<float>(y2 + 150);
    ctl.lblOptMenu(3).Left = static_cast<float>(0.5 * W + 75);

    showLegend(1, 3);
}

void Blackjack::showinsurance() {
    // All keys are hidden before the pictures are reloaded and resized, so none shows at its old
    // place while the legend is rebuilt.
    for (int i = 0; i <= 4; ++i) ctl.imgKey(i).Visible = false;
    static const char* const kCaptions[] = {"Hand", "Yes/No", "Continue"};
    legendPicturesAndCaptions(17, kCaptions);

    plat::Control& band = *ctl.shpSel;
    band.Top = 0;
    band.Left = 0;
    band.Width = ctl.Width;
    // The band runs from the top of the form down to the bottom of the insurance label and is sent
    // to the back, so it lies behind both the legend and that label.
    band.Height = ctl.lblInsurance->Top + ctl.lblInsurance->Height;
    band.DrawMode = plat::drawmode::CopyPen;
    band.FillColor = 0;
    band.ZOrder(1);
    band.Visible = true;

    // The three rows are spaced exactly one key height apart, so the rows touch with no gap
    // between them.
    const float s = ctl.imgKey(keypic::Left).Height;
    const long y1 = 300;
    ctl.imgKey(keypic::Left).Top = y1;
    ctl.imgKey(keypic::Right).Top = y1;
    ctl.lblOptMenu(17).Top = y1 + 150;
    ctl.imgKey(keypic::Left).Left = 300;
    // Here the keys of a pair touch, unlike in the betting strip.
    ctl.imgKey(keypic::Right).Left = 300 + ctl.imgKey(keypic::Right).Width;
    ctl.lblOptMenu(17).Left = ctl.imgKey(keypic::Right).Left + ctl.imgKey(keypic::Right).Width;

    const long y2 = plat::CInt(static_cast<double>(y1) + s);
    ctl.imgKey(keypic::Up).Top = static_cast<float>(y2);
    ctl.imgKey(keypic::Down).Top = static_cast<float>(y2);
    ctl.lblOptMenu(18).Top = static_cast<float>(y2 + 150);
    ctl.imgKey(keypic::Up).Left = 300;
    ctl.imgKey(keypic::Down).Left = 300 + ctl.imgKey(keypic::Down).Width;
    ctl.lblOptMenu(18).Left = ctl.imgKey(keypic::Down).Left + ctl.imgKey(keypic::Down).Width;

    const long y3 = plat::CInt(static_cast<double>(y2) + s);
    ctl.imgKey(keypic::Enter).Top = static_cast<float>(y3);
    ctl.lblOptMenu(19).Top = static_cast<float>(y3 + 150);
    // This centres Enter under the up and down pair: with key width w the pair spans 300 to 300 +
    // 2w, and Enter spans 300 + w/2 to 300 + 1.5w, both centred on 300 + w.
    ctl.imgKey(keypic::Enter).Left = ctl.imgKey(keypic::Up).Width / 2 + 300;
    ctl.lblOptMenu(19).Left = ctl.imgKey(keypic::Enter).Left + ctl.imgKey(keypic::Enter).Width;

    showLegend(17, 19);
}
