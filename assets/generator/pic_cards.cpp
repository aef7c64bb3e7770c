/*
 * Draws playing cards as vector shapes inside the box (0, 0, 71, 96). Every face starts with the
 * white blank and the index at two opposite corners. The rank then picks what fills the middle:
 * one large pip for 1, a pip layout for 2 to 10, and a shaded court panel with headgear, letter
 * and suit seal for anything else. The back is a clipped blue lattice with a spade medallion.
 * drawCardFace and drawCardBack paint at any scale, and the picture functions draw them four times
 * larger before smooth-scaling down to 71 x 96.
 */
#include "pic_cards.h"

#include <QLinearGradient>
#include <QPen>

#include <vector>

namespace pic {

namespace {

// Inset by half a unit so that the 1-unit edge pen, centred on the outline, stays inside the box:
// from 0.5 to 70.5 across and from 0.5 to 95.5 down.
const QRectF kCard(0.5, 0.5, kCardWidth - 1.0, kCardHeight - 1.0);
// The point (35.5, 48). Index turning, pip flipping, the ace, the court letter and the back's
// medallion all work from it.
const QPointF kMiddle(kCardWidth / 2.0, kCardHeight / 2.0);
constexpr qreal kCorner = 4.5;

// Only 1, 11, 12 and 13 become letters; any other number is printed as it is, so 10 gives "10" and
// 0 gives "0". The index, the court letter and cardCode all take their text from here.
QString rankText(int rank) {
    switch (rank) {
        case 1:
            return QStringLiteral("A");
        case 11:
            return QStringLiteral("J");
        case 12:
            return QStringLiteral("Q");
        case 13:
            return QStringLiteral("K");
        default:
            return QString::number(rank);
    }
}

void drawBlank(QPainter& p) {
    // The pen and brush set here stay set on return; the drawing that follows sets its own where
    // it needs them.
    p.setPen(QPen(QColor(128, 128, 128), 1.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(kCard, kCorner, kCorner);
}

// Rank over suit in the top-left corner; turned half round, the same stands
// in the bottom-right, so the card reads from either end.
void drawIndex(QPainter& p, int rank, Suit suit) {
    const QColor colour = suitColour(suit);
    // The second pass turns the painter half round about the middle, so a point at (8, 14.5) lands
    // at (63, 81.5). save and restore keep the turn out of the first pass and out of the caller.
    for (int turn = 0; turn < 2; ++turn) {
        p.save();
        if (turn == 1) {
            p.translate(kMiddle);
            p.rotate(180);
            p.translate(-kMiddle);
        }
        fillText(p, rankText(rank), sansFont(20), 8.0, 14.5, 10.5, 12.0, colour);
        drawSuit(p, suit, QPointF(8.0, 22.0), 9.0);
        p.restore();
    }
}

// Where the pips of a number card lie, as the classic cards lay them out:
// three columns, and rows from the top pip to the bottom one.
std::vector<QPointF> pipPlaces(int rank) {
    // The columns stand 12 units either side of the card's centre line at 35.5. The rows run from
    // 17 to 79, so the middle is 48 and a third is about 20.67.
    const qreal left = 23.5, centre = 35.5, right = 47.5;
    const qreal top = 17.0, bottom = 79.0, middle = (top + bottom) / 2;
    const qreal third = (bottom - top) / 3;
    std::vector<QPointF> places;
    auto pair = [&](qreal y) {
        places.emplace_back(left, y);
        places.emplace_back(right, y);
    };
    // For 7 the code makes pairs at 17, 48 and 79 plus one centre pip at 32.5; 8 adds another at
    // 63.5. For 10 there are four pair rows at 17, 37.67, 58.33 and 79, and centre pips at 27.33
    // and 68.67.
    switch (rank) {
        case 2:
            places = {{centre, top}, {centre, bottom}};
            break;
        case 3:
            places = {{centre, top}, {centre, middle}, {centre, bottom}};
            break;
        case 4:
            pair(top);
            pair(bottom);
            break;
        case 5:
            pair(top);
            pair(bottom);
            places.emplace_back(centre, middle);
            break;
        case 6:
        case 7:
        case 8:
            pair(top);
            pair(middle);
            pair(bottom);
            if (rank >= 7) places.emplace_back(centre, (top + middle) / 2);
            if (rank == 8) places.emplace_back(centre, (middle + bottom) / 2);
            break;
        case 9:
        case 10:
            for (int row = 0; row < 4; ++row) pair(top + row * third);
            if (rank == 9) places.emplace_back(centre, middle);
            if (rank == 10) {
                places.emplace_back(centre, top + third / 2);
                places.emplace_back(centre, bottom - third / 2);
            }
            break;
        // Every other rank, aces and courts included, gets no places, so drawPips draws nothing
        // for it.
        default:
            break;
    }
    return places;
}

void drawPips(QPainter& p, int rank, Suit suit) {
    // Ranks 9 and 10 have four rows only 20.67 apart, so they get the smaller pip.
    const qreal size = rank >= 9 ? 12.0 : 13.0;
    // The middle row at 48 is not beyond 48.5 and stays upright. Rows at 58.33, 63.5, 68.67 and 79
    // are flipped.
    for (const QPointF& at : pipPlaces(rank)) {
        // Pips below the middle face the other way, as on a real card.
        drawSuit(p, suit, at, size, at.y() > kMiddle.y() + 0.5);
    }
}

void drawAce(QPainter& p, Suit suit) {
    if (suit == Suit::Spades) {
        // The ace of spades carries the maker's flourish: a ring round the pip.
        p.setPen(QPen(QColor(60, 60, 60), 0.6));
        p.setBrush(Qt::NoBrush);
        // Two unfilled rings 1.5 apart, drawn before the pip so that the pip lies over them. The
        // pip is 28 here rather than 30 to leave room inside the rings.
        p.drawEllipse(kMiddle, 19.5, 19.5);
        p.drawEllipse(kMiddle, 18.0, 18.0);
        drawSuit(p, suit, kMiddle, 28.0);
    } else {
        drawSuit(p, suit, kMiddle, 30.0);
    }
}

// The panel's gradient runs from light to dark. The trim colours the inner frame, the border
// pattern and, on the jack, the cap's band.
struct Court {
    QColor light;
    QColor dark;
    QColor trim;
};

// Rank 11 is blue and 12 purple; any other rank, the king included, falls to red.
Court courtColours(int rank) {
    switch (rank) {
        case 11:
            return {QColor(58, 120, 208), QColor(22, 66, 140), QColor(250, 214, 90)};
        case 12:
            return {QColor(168, 72, 176), QColor(96, 30, 112), QColor(255, 236, 200)};
        default:
            return {QColor(206, 52, 40), QColor(120, 20, 14), QColor(248, 196, 48)};
    }
}

// A king's crown: a jewelled band and three points with balls.
void drawCrown(QPainter& p, QPointF c, const QColor& gold) {
    QPainterPath crown;
    // The outline zigzags up to three peaks, at (-10, -5), (0, -7) and (10, -5) from the centre,
    // with dips at (-5, 0.5) and (5, 0.5) between them.
    crown.moveTo(c.x() - 9, c.y() + 5);
    crown.lineTo(c.x() - 10, c.y() - 5);
    crown.lineTo(c.x() - 5, c.y() + 0.5);
    crown.lineTo(c.x(), c.y() - 7);
    crown.lineTo(c.x() + 5, c.y() + 0.5);
    crown.lineTo(c.x() + 10, c.y() - 5);
    crown.lineTo(c.x() + 9, c.y() + 5);
    crown.closeSubpath();
    p.setPen(QPen(QColor(90, 50, 0), 0.5));
    p.setBrush(gold);
    p.drawPath(crown);
    // These offsets repeat the path's three peaks, so each ball sits on a point.
    for (QPointF tip : {QPointF(-10, -5), QPointF(0, -7), QPointF(10, -5)}) {
        p.drawEllipse(c + tip, 1.4, 1.4);
    }
    // The jewels are drawn with no pen, so they stay small, flat dots on the band.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 200));
    p.drawEllipse(c + QPointF(0, 2.8), 1.3, 1.3);
    p.setBrush(QColor(220, 30, 40));
    p.drawEllipse(c + QPointF(-5, 3), 1.0, 1.0);
    p.drawEllipse(c + QPointF(5, 3), 1.0, 1.0);
}

// A queen's tiara: rounded arches topped with pearls.
void drawTiara(QPainter& p, QPointF c, const QColor& pearl) {
    QPainterPath tiara;
    tiara.moveTo(c.x() - 10, c.y() + 4);
    tiara.lineTo(c.x() - 10, c.y() - 1);
    // Four quadratic arches, each 5 wide, run from x - 10 to x + 10. The inner two have control
    // points 10.4 above the base against 7.2 for the outer two, so they rise about 5.2 against
    // 3.6.
    for (int i = 0; i < 4; ++i) {
        const qreal x = c.x() - 10 + i * 5;
        const qreal h = (i == 1 || i == 2) ? 6.5 : 4.5;
        tiara.quadTo(x + 2.5, c.y() - 1 - h * 1.6, x + 5, c.y() - 1);
    }
    tiara.lineTo(c.x() + 10, c.y() + 4);
    tiara.closeSubpath();
    p.setPen(QPen(QColor(90, 60, 0), 0.5));
    p.setBrush(QColor(246, 200, 64));
    p.drawPath(tiara);
    p.setBrush(pearl);
    // Pearls sit on the five feet of the arches; the larger one at x stands above the foot between
    // the two tall arches.
    for (int i = 0; i <= 4; ++i) p.drawEllipse(QPointF(c.x() - 10 + i * 5, c.y() - 1), 1.2, 1.2);
    p.drawEllipse(QPointF(c.x(), c.y() - 7), 1.5, 1.5);
}

// A jack's feathered cap.
void drawCap(QPainter& p, QPointF c, const QColor& trim) {
    // The feather is drawn first, so the cap covers its root.
    QPainterPath feather;
    feather.moveTo(c.x() + 3, c.y() - 1);
    feather.cubicTo(c.x() + 6, c.y() - 9, c.x() + 12, c.y() - 10, c.x() + 13, c.y() - 8);
    feather.cubicTo(c.x() + 10, c.y() - 6, c.x() + 7, c.y() - 3, c.x() + 5, c.y() + 1);
    feather.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 0.4));
    p.setBrush(QColor(240, 240, 240));
    p.drawPath(feather);
    QPainterPath cap;
    cap.moveTo(c.x() - 10, c.y() + 4);
    cap.cubicTo(c.x() - 10, c.y() - 6, c.x() + 10, c.y() - 6, c.x() + 10, c.y() + 4);
    cap.closeSubpath();
    // The cap is red on every rank; only the band below it takes the passed colour.
    p.setBrush(QColor(200, 40, 40));
    p.drawPath(cap);
    p.setBrush(trim);
    p.drawRect(QRectF(c.x() - 10.5, c.y() + 2, 21, 2.6));
}

void drawCourt(QPainter& p, int rank, Suit suit) {
    const Court colours = courtColours(rank);
    // The panel spans 14.5 to 56.5 across and 9 to 87 down, so its centre line matches the card's
    // at 35.5.
    const QRectF panel(14.5, 9.0, 42.0, 78.0);
    QLinearGradient shade(panel.topLeft(), panel.bottomRight());
    shade.setColorAt(0, colours.light);
    shade.setColorAt(1, colours.dark);
    p.setPen(QPen(QColor(30, 30, 30), 0.8));
    p.setBrush(shade);
    p.drawRect(panel);
    p.setPen(QPen(colours.trim, 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(panel.adjusted(1.6, 1.6, -1.6, -1.6));

    // Each rank has its own border, so the three differ even at a glance.
    p.setPen(Qt::NoPen);
    p.setBrush(colours.trim);
    if (rank == 11) {
        for (int i = 0; i < 10; ++i) {
            const qreal x = panel.left() + 3.0 + i * 3.6;
            QPainterPath chevron;
            chevron.moveTo(x, panel.top() + 3.2);
            chevron.lineTo(x + 1.8, panel.top() + 4.8);
            chevron.lineTo(x + 3.6, panel.top() + 3.2);
            // Each chevron is stroked twice, on a top row 3.2 below the panel's top and on a
            // bottom row 4.8 above its foot. Both V shapes drop 1.6, so each row sits 3.2 to 4.8
            // in from its edge. Ten chevrons 3.6 wide, starting 3 in, end 39 in from the left of
            // the 42-wide panel.
            for (int k = 0; k < 2; ++k) {
                const qreal y = k == 0 ? panel.top() + 3.2 : panel.bottom() - 4.8;
                QPainterPath c;
                c.moveTo(x, y);
                c.lineTo(x + 1.8, y + 1.6);
                c.lineTo(x + 3.6, y);
                p.strokePath(c, QPen(colours.trim, 0.5));
            }
        }
    } else if (rank == 12) {
        // Eleven dots 3.5 apart run from 3.5 to 38.5 across the panel, each 3.9 in from the top
        // and from the foot.
        for (int i = 0; i < 11; ++i) {
            const qreal x = panel.left() + 3.5 + i * 3.5;
            p.drawEllipse(QPointF(x, panel.top() + 3.9), 0.9, 0.9);
            p.drawEllipse(QPointF(x, panel.bottom() - 3.9), 0.9, 0.9);
        }
    } else {
        p.setPen(QPen(colours.trim, 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(panel.adjusted(3.0, 3.0, -3.0, -3.0));
    }

    // At y 23, in the upper part of the panel. Each of ranks 11 to 13 gets one headgear; any other
    // court rank gets none.
    const QPointF headgear(kMiddle.x(), panel.top() + 14.0);
    if (rank == 13) drawCrown(p, headgear, QColor(248, 196, 48));
    if (rank == 12) drawTiara(p, headgear, QColor(255, 250, 240));
    if (rank == 11) drawCap(p, headgear, colours.trim);

    // The letter in cream with a dark edge stands out on every panel colour.
    const QPainterPath letter = unitText(rankText(rank), serifFont(20));
    // The letter's path is scaled by 27. Half of its scaled box width is taken off the centre
    // line, which places the letter about that line.
    const qreal cap = 27.0;
    const qreal width = letter.boundingRect().width() * cap;
    p.save();
    p.translate(kMiddle.x() - width / 2, panel.top() + 50.0);
    p.scale(cap, cap);
    // The pen width is divided by the scale so that the edge is 2.4 card units wide. Stroking
    // before filling lets the fill cover the inner half of the stroke, so the dark shows only
    // outside the letter.
    p.strokePath(letter,
                 QPen(QColor(30, 20, 10), 2.4 / cap, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(letter, QColor(255, 248, 226));
    p.restore();

    // The seal sits at y 74: a white disc of radius 8 that carries an 11-unit suit on any panel
    // colour.
    const QPointF seal(kMiddle.x(), panel.bottom() - 13.0);
    p.setPen(QPen(QColor(30, 30, 30), 0.6));
    p.setBrush(Qt::white);
    p.drawEllipse(seal, 8.0, 8.0);
    drawSuit(p, suit, seal, 11.0);
}

// The drawing is passed as a plain function pointer, so only captureless lambdas fit.
QImage drawnSmall(void (*draw)(QPainter&, int, Suit), int rank, Suit suit) {
    // Drawn four times larger and averaged down: small shapes keep their
    // weight instead of breaking up into single grey pixels.
    constexpr int kOver = 4;
    // 284 x 384 pixels, with the painter scaled by 4 so that the drawing still works in 71 x 96
    // card units.
    QImage big = newPicture(kCardWidth * kOver, kCardHeight * kOver);
    {
        // The braces end the painter before the big image is scaled.
        Painter p(&big);
        p.scale(kOver, kOver);
        draw(p, rank, suit);
    }
    return big.scaled(kCardWidth, kCardHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QString cardCode(int rank, Suit suit) {
    // The suit's value indexes this table, so Suit's values 0 to 3 are taken as S, H, C and D.
    // Rank 1 of the suit at 0 gives "AS", and rank 10 of the suit at 1 gives "10H".
    static const char kSuitLetter[] = {'S', 'H', 'C', 'D'};
    return rankText(rank) + QLatin1Char(kSuitLetter[static_cast<int>(suit)]);
}

void drawCardFace(QPainter& p, int rank, Suit suit) {
    // save and restore keep whatever the helpers leave set from reaching the caller.
    p.save();
    drawBlank(p);
    drawIndex(p, rank, suit);
    // Ranks 2 to 10, and also 0 or a negative rank, go to drawPips. A rank of 0 therefore shows
    // only the blank and its "0" index. Ranks above 13 are drawn as red courts with no headgear.
    if (rank == 1)
        drawAce(p, suit);
    else if (rank <= 10)
        drawPips(p, rank, suit);
    else
        drawCourt(p, rank, suit);
    p.restore();
}

void drawCardBack(QPainter& p) {
    p.save();
    drawBlank(p);
    // The field runs from 4 to 67 across and from 4 to 92 down. The clip stops the lattice, which
    // is drawn over the whole card, at the field's rounded edge.
    const QRectF field = kCard.adjusted(3.5, 3.5, -3.5, -3.5);
    QPainterPath clip;
    clip.addRoundedRect(field, 2.5, 2.5);
    p.setClipPath(clip);
    p.fillRect(field, QColor(26, 72, 156));

    // A lattice of light lines with a dot at each crossing.
    p.setPen(QPen(QColor(96, 146, 224), 0.7));
    // The lines slope at 45 degrees both ways and start every 5 units along the top edge, from -96
    // up to beyond 71 + 96. That range lets lines coming in from beyond either side still cross
    // all of the field.
    for (qreal d = -kCardHeight; d < kCardWidth + kCardHeight; d += 5.0) {
        p.drawLine(QPointF(d, 0), QPointF(d + kCardHeight, kCardHeight));
        p.drawLine(QPointF(d, 0), QPointF(d - kCardHeight, kCardHeight));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 200, 245));
    // The dots go on every other point of a 5-unit grid, in a chequer pattern.
    for (qreal y = 0; y <= kCardHeight; y += 5.0) {
        for (qreal x = 0; x <= kCardWidth + 5; x += 5.0) {
            if ((static_cast<int>(x / 5) + static_cast<int>(y / 5)) % 2 == 0) {
                p.drawEllipse(QPointF(x, y), 0.8, 0.8);
            }
        }
    }
    // Clipping is turned off before the white frame, which lies 2.5 inside the field.
    p.setClipping(false);
    p.setPen(QPen(Qt::white, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(field.adjusted(2.5, 2.5, -2.5, -2.5), 1.5, 1.5);

    // A medallion in the middle: a ring round a white spade.
    p.setPen(QPen(Qt::white, 1.0));
    p.setBrush(QColor(16, 44, 104));
    // An oval 26 wide and 32 high, with a thin inner ring 21 by 27. The spade inside is drawn
    // upright and in white.
    p.drawEllipse(kMiddle, 13.0, 16.0);
    p.setPen(QPen(QColor(170, 200, 245), 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(kMiddle, 10.5, 13.5);
    drawSuit(p, Suit::Spades, kMiddle, 13.0, false, Qt::white);
    p.restore();
}

QImage cardFacePicture(int rank, Suit suit) {
    // Passing a named function through drawnSmall gives the same face drawing as any larger card
    // made with drawCardFace.
    return drawnSmall(&drawCardFace, rank, suit);
}

QImage cardBackPicture() {
    // A captureless lambda converts to drawnSmall's function pointer; the rank and suit passed
    // with it are ignored.
    return drawnSmall([](QPainter& p, int, Suit) { drawCardBack(p); }, 0, Suit::Spades);
}

}  // namespace pic
