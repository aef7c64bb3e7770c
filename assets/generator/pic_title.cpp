/*
 * Composes the splash screen and the icon from the cards of pic_cards and the tools of pic_paint.
 * splashPicture paints from back to front: drawTable lays the room, rail, felt and printed layout,
 * then come the cards, chip stacks, title and maker's mark, each layer covering those before it.
 * The table's centre lies above the picture, so only the lower part of its ellipse shows, and the
 * printed lines and arc text share that centre and the felt's proportions. drawIcon paints one
 * card tilted and enlarged with a chip over its corner.
 */
#include "pic_title.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <cmath>

#include "pic_cards.h"
#include "pic_paint.h"

namespace pic {

namespace {

constexpr int kSplashWidth = 995;
constexpr int kSplashHeight = 746;

// The felt's edge: the table's half round faces the players at the bottom.
const QPointF kTableCentre(kSplashWidth / 2.0, -80);
// With the centre at y = -80 and a vertical radius of 620, the felt reaches down to y = 540.
constexpr qreal kFeltRx = 760;
constexpr qreal kFeltRy = 620;
constexpr qreal kRail = 52;

void drawCard(QPainter& p, QPointF topLeft, qreal height, qreal turn, int rank, Suit suit,
              bool back = false) {
    // The card is drawn in its own size and scaled to `height`; the shadow comes before the
    // scaling, so its 5, 6 offset is in picture units, turned with the card about `topLeft`.
    const qreal scale = height / kCardHeight;
    p.save();
    p.translate(topLeft);
    p.rotate(turn);
    // A soft shadow under the card.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(QRectF(5, 6, kCardWidth * scale, height), 5 * scale, 5 * scale);
    p.scale(scale, scale);
    if (back)
        drawCardBack(p);
    else
        drawCardFace(p, rank, suit);
    p.restore();
}

// Letters set one by one along the table's printed arc, upright to it.
void drawArcText(QPainter& p, const QString& text, qreal radius, const QFont& font,
                 const QColor& colour) {
    const QFontMetricsF fm(font);
    qreal total = 0;
    // Each letter is given 8% more than its advance, spacing the letters out along the arc.
    for (const QChar c : text) total += fm.horizontalAdvance(c) * 1.08;
    // Ellipse arc length is close enough to circle length for these angles.
    const qreal ry = radius * kFeltRy / kFeltRx;
    // 90 degrees points straight down, y growing downward, so starting half the text's angle
    // beyond it centres the text at the bottom; the angle then falls letter by letter, moving left
    // to right.
    qreal angle = 90 + (total / 2) / radius * 180 / M_PI;
    p.save();
    p.setFont(font);
    p.setPen(colour);
    for (const QChar c : text) {
        const qreal w = fm.horizontalAdvance(c) * 1.08;
        const qreal mid = angle - (w / 2) / radius * 180 / M_PI;
        const qreal a = mid * M_PI / 180;
        const QPointF at(kTableCentre.x() + radius * std::cos(a),
                         kTableCentre.y() + ry * std::sin(a));
        p.save();
        p.translate(at);
        // At 90 degrees a letter stays unturned; elsewhere it leans to stand upright on the arc.
        p.rotate(mid - 90);
        p.drawText(QPointF(-fm.horizontalAdvance(c) / 2, 0), QString(c));
        p.restore();
        angle -= w / radius * 180 / M_PI;
    }
    p.restore();
}

void drawTable(QPainter& p) {
    // The room beyond the table.
    QLinearGradient room(0, 0, 0, kSplashHeight);
    room.setColorAt(0, QColor(40, 22, 14));
    room.setColorAt(1, QColor(18, 10, 6));
    p.fillRect(QRectF(0, 0, kSplashWidth, kSplashHeight), room);

    // The padded rail, leather lit from above.
    QRadialGradient leather(kTableCentre, kFeltRx + kRail);
    // Inside 0.86 the first colour holds; the felt drawn next covers all but the outer band.
    leather.setColorAt(0.86, QColor(120, 62, 30));
    leather.setColorAt(0.93, QColor(96, 46, 20));
    leather.setColorAt(1.0, QColor(52, 24, 10));
    p.setPen(QPen(QColor(24, 12, 6), 3));
    p.setBrush(leather);
    p.drawEllipse(kTableCentre, kFeltRx + kRail, kFeltRy + kRail);

    QRadialGradient felt(QPointF(kSplashWidth / 2.0, 240), 620);
    felt.setColorAt(0, QColor(30, 150, 74));
    felt.setColorAt(0.7, QColor(12, 112, 50));
    felt.setColorAt(1, QColor(6, 80, 34));
    p.setPen(QPen(QColor(20, 40, 20), 4));
    p.setBrush(felt);
    p.drawEllipse(kTableCentre, kFeltRx, kFeltRy);

    // The printed lines and words of a blackjack layout.
    const QColor gold(232, 200, 110);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(gold, 3));
    // Turns a vertical radius into the matching horizontal one, so the printed lines have the
    // felt's shape and centre.
    const qreal toRx = kFeltRx / kFeltRy;
    p.drawEllipse(kTableCentre, 446 * toRx, 446);
    p.drawEllipse(kTableCentre, 522 * toRx, 522);
    drawArcText(p, QStringLiteral("BLACKJACK PAYS 3 TO 2"), 482 * toRx, serifFont(30), gold);
    drawArcText(p, QStringLiteral("DEALER MUST STAND ON 17"), 510 * toRx, sansFont(17), gold);

    // The betting spot in front of the middle seat.
    p.setPen(QPen(gold, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(kSplashWidth / 2.0, 488), 62, 28);
}

void drawTitle(QPainter& p) {
    const QString title = QStringLiteral("Pontivar");
    const QPainterPath letters = unitText(title, serifFont(20, true));
    const qreal cap = 116;
    const qreal width = letters.boundingRect().width() * cap;
    QTransform place;
    // The title's ink is centred across the picture, its capitals standing on y = 168.
    place.translate(kSplashWidth / 2.0 - width / 2, 168);
    place.scale(cap, cap);
    const QPainterPath path = place.map(letters);

    p.save();
    // Shadow first, then a dark stroke 9 wide, then the gold fill covering the stroke's inner
    // half.
    p.fillPath(path.translated(6, 7), QColor(0, 0, 0, 120));
    p.strokePath(path, QPen(QColor(60, 30, 0), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The gradient runs from just above the capitals' tops to below the baseline.
    QLinearGradient gold(0, 168 - cap * 1.05, 0, 168 + cap * 0.25);
    gold.setColorAt(0, QColor(255, 244, 176));
    gold.setColorAt(0.5, QColor(240, 190, 60));
    gold.setColorAt(1, QColor(176, 112, 20));
    p.fillPath(path, gold);
    p.restore();

    fillText(p, QStringLiteral("B L A C K J A C K   F O R   T H E   E A R"), sansFont(20),
             kSplashWidth / 2.0, 222, 22, 700, QColor(245, 240, 220));
}

// The maker's mark: a spade in a ring beside the maker's name.
void drawMaker(QPainter& p) {
    const QPointF mark(62, 640);
    p.setPen(QPen(QColor(232, 200, 110), 4));
    p.setBrush(QColor(26, 14, 8));
    p.drawEllipse(mark, 32, 32);
    drawSuit(p, Suit::Spades, mark, 38, false, QColor(232, 200, 110));
    p.save();
    p.setFont(sansFont(30));
    p.setPen(QColor(240, 232, 210));
    p.drawText(QPointF(108, 638), QStringLiteral("Tovrik Software"));
    p.setFont(sansFont(16, false));
    p.setPen(QColor(200, 180, 140));
    p.drawText(QPointF(110, 664), QStringLiteral("games you can hear"));
    p.restore();
}

}  // namespace

QImage splashPicture() {
    // The black ground is wholly covered by the room drawn first in drawTable.
    QImage image = newPicture(kSplashWidth, kSplashHeight, Qt::black);
    Painter p(&image);
    drawTable(p);

    // The dealer's hand, one card face down.
    drawCard(p, QPointF(420, 240), 120, -4, 0, Suit::Spades, true);
    drawCard(p, QPointF(486, 236), 120, 5, 1, Suit::Spades);
    // A player's blackjack on the left, another hand on the right.
    drawCard(p, QPointF(118, 318), 124, -18, 13, Suit::Hearts);
    drawCard(p, QPointF(178, 298), 124, -8, 1, Suit::Diamonds);
    drawCard(p, QPointF(680, 382), 120, 10, 10, Suit::Clubs);
    drawCard(p, QPointF(736, 400), 120, 20, 7, Suit::Hearts);

    drawChipStack(p, QPointF(300, 478), 38, 5, QColor(200, 30, 36));
    drawChipStack(p, QPointF(352, 514), 38, 2, QColor(30, 80, 170));
    drawChipStack(p, QPointF(kSplashWidth / 2.0, 498), 38, 4, QColor(40, 40, 44));
    drawChipStack(p, QPointF(620, 508), 36, 3, QColor(20, 130, 60));
    drawChipStack(p, QPointF(880, 210), 36, 6, QColor(120, 40, 160));

    drawTitle(p);
    drawMaker(p);
    return image;
}

void drawIcon(QPainter& p) {
    const qreal scale = 3.05;
    p.save();
    // The card is tilted 10 degrees and enlarged about its corner moved to 40, 44; the chip is
    // drawn after it, over the card.
    p.translate(40, 44);
    p.rotate(-10);
    p.scale(scale, scale);
    drawCardFace(p, 1, Suit::Spades);
    p.restore();
    drawChip(p, QPointF(262, 232), 92, QColor::fromRgb(kIconChipRed));
}

QImage iconPicture() {
    QImage image = newPicture(kIconWidth, kIconHeight);
    Painter p(&image);
    drawIcon(p);
    return image;
}

}  // namespace pic
