/*
 * Draws the pictures laid on the table, each into a fresh newPicture, so every one honours any
 * DrawingScale in force, using the chips, fitted fonts and ink-placed text of pic_paint. Result
 * marks are rimmed strokes on transparency; seat badges are a chip with a cream middle and a
 * number; decision buttons are rounded boxes on the page green, glowing when lit, with one letter
 * size for all words; totals and the blackjack picture share the round token of drawToken. Seat
 * and option numbers out of range are clamped to the nearest valid one rather than refused.
 */
#include "pic_table.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <array>

#include "pic_paint.h"

namespace pic {

namespace {

constexpr int kMarkWidth = 621;
constexpr int kMarkHeight = 588;

// Strokes drawn twice, first wide and dark, then narrower in colour: the dark
// rim keeps the mark clear on a light or a dark ground alike.
void drawRimmedStrokes(QPainter& p, const QPainterPath& strokes, qreal width, const QColor& fill,
                       const QColor& rim, Qt::PenCapStyle cap) {
    // The rim's pen is 28 wider, so 14 of dark shows on each side of the coloured stroke.
    p.strokePath(strokes, QPen(rim, width + 28, Qt::SolidLine, cap, Qt::RoundJoin));
    p.strokePath(strokes, QPen(fill, width, Qt::SolidLine, cap, Qt::RoundJoin));
}

// decisionButtonPicture indexes this by option - 1 and measures every word in it to choose one
// letter size.
const std::array<QString, 5> kOptionWords = {QStringLiteral("Hit"), QStringLiteral("Stand"),
                                             QStringLiteral("Double"), QStringLiteral("Surrender"),
                                             QStringLiteral("Split")};

}  // namespace

QImage markPicture(Mark mark) {
    QImage image = newPicture(kMarkWidth, kMarkHeight);
    Painter p(&image);
    // Points are given as fractions of the picture's size; all three marks use a stroke 104 wide.
    const qreal w = kMarkWidth;
    const qreal h = kMarkHeight;
    QPainterPath strokes;
    switch (mark) {
        case Mark::Won:
            strokes.moveTo(w * 0.13, h * 0.55);
            strokes.lineTo(w * 0.39, h * 0.81);
            strokes.lineTo(w * 0.88, h * 0.17);
            drawRimmedStrokes(p, strokes, 104, QColor(34, 170, 60), QColor(8, 70, 22),
                              Qt::RoundCap);
            break;
        case Mark::Lost:
            strokes.moveTo(w * 0.17, h * 0.17);
            strokes.lineTo(w * 0.83, h * 0.83);
            strokes.moveTo(w * 0.83, h * 0.17);
            strokes.lineTo(w * 0.17, h * 0.83);
            drawRimmedStrokes(p, strokes, 104, QColor(220, 36, 36), QColor(90, 8, 8), Qt::RoundCap);
            break;
        case Mark::Push:
            strokes.moveTo(w * 0.17, h * 0.35);
            strokes.lineTo(w * 0.83, h * 0.35);
            strokes.moveTo(w * 0.17, h * 0.65);
            strokes.lineTo(w * 0.83, h * 0.65);
            drawRimmedStrokes(p, strokes, 104, QColor(250, 170, 20), QColor(110, 64, 0),
                              Qt::RoundCap);
            break;
    }
    return image;
}

QImage seatBadgePicture(int seat) {
    static const std::array<QColor, 4> kColours = {QColor(196, 32, 36), QColor(28, 84, 170),
                                                   QColor(110, 36, 150), QColor(36, 36, 40)};
    // The colour comes from the seat clamped to 1..4, so seat 0 takes the first colour and seat 7
    // the last, while the number printed is the seat as given.
    const QColor colour = kColours[static_cast<std::size_t>(std::clamp(seat, 1, 4) - 1)];
    constexpr int kSize = 1034;
    QImage image = newPicture(kSize, kSize);
    Painter p(&image);
    const QPointF centre(kSize / 2.0, kSize / 2.0);
    // Six less than half the size keeps the chip and its outline inside the picture.
    const qreal r = kSize / 2.0 - 6;
    drawChip(p, centre, r, colour);

    // A cream middle carries the number in the chip's own colour, large
    // enough to read from across the table.
    QRadialGradient cream(centre - QPointF(r * 0.15, r * 0.2), r * 0.7);
    cream.setColorAt(0, QColor(255, 252, 240));
    cream.setColorAt(1, QColor(236, 228, 206));
    p.setPen(QPen(colour.darker(160), r * 0.025));
    p.setBrush(cream);
    p.drawEllipse(centre, r * 0.55, r * 0.55);
    // With the baseline half the cap height below the centre, the capitals are centred; numbers
    // wider than r are squeezed.
    const qreal cap = r * 0.66;
    fillText(p, QString::number(seat), sansFont(20), centre.x(), centre.y() + cap / 2, cap, r,
             colour.darker(115));
    return image;
}

QImage decisionButtonPicture(int option, bool lit) {
    constexpr int kWidth = 862;
    constexpr int kHeight = 338;
    // Option 0 gives "Hit" and option 9 gives "Split".
    const QString& word = kOptionWords[static_cast<std::size_t>(std::clamp(option, 1, 5) - 1)];
    QImage image = newPicture(kWidth, kHeight, QColor::fromRgb(kGreen));
    Painter p(&image);
    const QRectF button(30, 30, kWidth - 60, kHeight - 60);
    const qreal round = 46;

    if (lit) {
        // A yellow glow fading out into the ground round the lit button.
        p.setBrush(Qt::NoBrush);
        // Fourteen strokes, 56 down to 4 wide, each yellow at alpha 30: near the button's edge all
        // of them overlap, so the glow is strongest there and fades outward.
        for (int i = 14; i >= 1; --i) {
            QColor glow = QColor::fromRgb(kYellow);
            glow.setAlpha(30);
            p.setPen(QPen(glow, 4.0 * i));
            p.drawRoundedRect(button, round, round);
        }
    }

    QLinearGradient fill(button.topLeft(), button.bottomLeft());
    fill.setColorAt(0, lit ? QColor(72, 124, 214) : QColor(44, 76, 136));
    fill.setColorAt(1, lit ? QColor(30, 66, 140) : QColor(16, 36, 78));
    p.setPen(QPen(lit ? QColor::fromRgb(kYellow) : QColor(196, 200, 208), lit ? 16 : 9));
    p.setBrush(fill);
    p.drawRoundedRect(button, round, round);

    // A sheen over the upper half, as on a glass button.
    QLinearGradient sheen(button.topLeft(), QPointF(button.left(), button.center().y()));
    sheen.setColorAt(0, QColor(255, 255, 255, 70));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    // Inset 14 at the sides and 12 at the top, and cut off at the button's middle, so only the
    // upper half shines.
    p.drawRoundedRect(button.adjusted(14, 12, -14, -button.height() / 2), round * 0.7, round * 0.7);

    // One letter size for all five words, so that the buttons match.
    const QSizeF space(button.width() - 110, button.height() - 70);
    QFont font = sansFont(1);
    int size = 180;
    // The word needing the smallest size sets it for all five, at most 180.
    for (const QString& w : kOptionWords)
        size = std::min(size, fittingPixelSize(w, font, space, 180));
    font.setPixelSize(size);
    // A translucent black copy, 4 right and 5 down, is the word's shadow; the word itself is drawn
    // over it.
    drawCentred(p, button.translated(4, 5), word, font, QColor(0, 0, 0, 150));
    drawCentred(p, button, word, font, lit ? QColor::fromRgb(kYellow) : QColor(Qt::white));
    return image;
}

namespace {

constexpr int kTotalSize = 329;

// A round token: `fill` inside a ring of `ring`.
void drawToken(QPainter& p, const QColor& fill, const QColor& ring) {
    const QPointF centre(kTotalSize / 2.0, kTotalSize / 2.0);
    const qreal r = kTotalSize / 2.0 - 4;
    QRadialGradient shade(centre - QPointF(r * 0.3, r * 0.35), r * 1.2);
    shade.setColorAt(0, fill.lighter(112));
    shade.setColorAt(1, fill.darker(108));
    p.setPen(QPen(ring.darker(150), 4));
    p.setBrush(ring);
    // The ring's colour fills the whole token first; the shaded disc of 0.86 r then covers the
    // middle, leaving a band as the ring.
    p.drawEllipse(centre, r - 2, r - 2);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(centre, r * 0.86, r * 0.86);
}

}  // namespace

QImage totalPicture(int total, bool soft) {
    QImage image = newPicture(kTotalSize, kTotalSize);
    Painter p(&image);
    const qreal mid = kTotalSize / 2.0;
    const QString number = QString::number(total);
    if (soft) {
        // Soft totals are amber and say so, for they can still change by ten.
        const QColor ink(120, 60, 0);
        drawToken(p, QColor(255, 226, 140), QColor(214, 128, 10));
        // A small "soft" above the middle and a large number below it, both in the amber token's
        // dark ink.
        fillText(p, QStringLiteral("soft"), sansFont(20), mid, mid - 62, 40, 150, ink);
        fillText(p, number, sansFont(20), mid, mid + 84, 118, 200, ink);
    } else {
        const QColor ink(16, 36, 96);
        drawToken(p, QColor(255, 255, 255), QColor(28, 60, 140));
        // Hard totals have only the number, larger and in blue.
        fillText(p, number, sansFont(20), mid, mid + 66, 132, 210, ink);
    }
    return image;
}

QImage blackjackPicture() {
    QImage image = newPicture(kTotalSize, kTotalSize);
    Painter p(&image);
    const qreal mid = kTotalSize / 2.0;
    const QColor ink(150, 10, 20);
    drawToken(p, QColor(250, 204, 60), QColor(150, 10, 20));
    // The serif letters and the word beneath them are both centred on the token's middle.
    fillText(p, QStringLiteral("BJ"), serifFont(20), mid, mid + 48, 112, 200, ink);
    fillText(p, QStringLiteral("Blackjack"), sansFont(20), mid, mid + 92, 28, 190, ink);
    return image;
}

}  // namespace pic
