/*
 * Draws keyboard keys. drawKeyCap paints one key as a skirt, a raised top face and a highlight
 * line, and drawMark puts a legend, a return arrow or a turned arrow on that face. greyCap, litCap
 * and darkCap supply the colours, and litCap is the only one that shows the key pressed.
 * functionKeyPicture, arrowKeyPicture and helpKeyPicture each build a picture 152 high around one
 * cap; the first and last add a fitted word on green. Shapes are made in a unit box and scaled
 * onto the face, so any cap size works.
 */
#include "pic_keys.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

#include "pic_paint.h"

namespace pic {

namespace {

// The right arrow in a 1 x 1 box round the origin; turned for the others.
QPainterPath arrowShape() {
    // The arrow spans -0.48 to 0.48 across and -0.32 to 0.32 down: a shaft 0.22 thick running to x
    // 0.04, where the head widens out to its tip at 0.48.
    QPainterPath a;
    a.moveTo(-0.48, -0.11);
    a.lineTo(0.04, -0.11);
    a.lineTo(0.04, -0.32);
    a.lineTo(0.48, 0);
    a.lineTo(0.04, 0.32);
    a.lineTo(0.04, 0.11);
    a.lineTo(-0.48, 0.11);
    a.closeSubpath();
    return a;
}

// The return arrow of an Enter key: down from the top right, then left into
// an arrow head.
QPainterPath returnShape() {
    // The down stroke runs from x 0.18 to 0.38, the shaft going left is 0.2 thick, and the head's
    // tip is at (-0.48, 0.04).
    QPainterPath r;
    r.moveTo(0.38, -0.42);
    r.lineTo(0.38, 0.14);
    r.lineTo(-0.16, 0.14);
    r.lineTo(-0.16, 0.34);
    r.lineTo(-0.48, 0.04);
    r.lineTo(-0.16, -0.26);
    r.lineTo(-0.16, -0.06);
    r.lineTo(0.18, -0.06);
    r.lineTo(0.18, -0.42);
    r.closeSubpath();
    return r;
}

void drawMark(QPainter& p, const QRectF& face, KeyMark mark, const QString& legend,
              const QColor& colour) {
    // size is used only by the turned arrows.
    const qreal size = std::min(face.width(), face.height()) * 0.72;
    p.save();
    p.setPen(Qt::NoPen);
    switch (mark) {
        case KeyMark::Legend: {
            QFont font = sansFont(1);
            // The legend fits 78% of the face and is at most half the face's height tall.
            font.setPixelSize(fittingPixelSize(legend, font, face.size() * 0.78,
                                               static_cast<int>(face.height() * 0.5)));
            drawCentred(p, face, legend, font, colour);
            break;
        }
        case KeyMark::Enter: {
            // With a word, the arrow takes the upper 60% of the face and the word the band from
            // 58% to 96% of its height; without one, the arrow uses the whole face.
            const bool worded = !legend.isEmpty();
            const QRectF arrowBox =
                worded ? QRectF(face.left(), face.top(), face.width(), face.height() * 0.6) : face;
            const qreal s = std::min(arrowBox.width(), arrowBox.height()) * (worded ? 0.72 : 0.75);
            p.save();
            // When there is a word, the arrow moves down a tenth of its size, closer to the word.
            p.translate(arrowBox.center() + QPointF(0, worded ? s * 0.1 : 0));
            p.scale(s, s);
            p.fillPath(returnShape(), colour);
            p.restore();
            if (worded) {
                const QRectF wordBox(face.left(), face.top() + face.height() * 0.58, face.width(),
                                     face.height() * 0.38);
                QFont font = sansFont(1);
                font.setPixelSize(fittingPixelSize(legend, font, wordBox.size() * 0.9,
                                                   static_cast<int>(face.height() * 0.3)));
                drawCentred(p, wordBox, legend, font, colour);
            }
            break;
        }
        default: {
            // Qt turns clockwise on a y-down canvas, so 90 points the right arrow down; any other
            // mark gets 270.
            const int turn = mark == KeyMark::RightArrow  ? 0
                             : mark == KeyMark::DownArrow ? 90
                             : mark == KeyMark::LeftArrow ? 180
                                                          : 270;
            p.translate(face.center());
            p.rotate(turn);
            p.scale(size, size);
            p.fillPath(arrowShape(), colour);
            break;
        }
    }
    p.restore();
}

QImage onGreen(int width, int height) {
    return newPicture(width, height, QColor::fromRgb(kGreen));
}

}  // namespace

KeyCapLook greyCap() {
    return {QColor(212, 212, 206), QColor(28, 28, 28), false};
}
KeyCapLook litCap() {
    return {QColor::fromRgb(kYellow), QColor(28, 28, 28), true};
}
KeyCapLook darkCap(const QColor& legend) {
    return {QColor(52, 52, 56), legend, false};
}

void drawKeyCap(QPainter& p, const QRectF& box, const KeyCapLook& look, KeyMark mark,
                const QString& legend) {
    const qreal h = box.height();
    // The outline is 2% of the height but never thinner than 1; corners round by 16% of the
    // shorter side.
    const qreal edge = std::max(1.0, h * 0.02);
    const qreal round = std::min(box.width(), h) * 0.16;
    p.save();

    // The skirt: darker below, as a key lit from above. A pressed key sits
    // lower, so less of its skirt shows beneath the top face.
    const QRectF skirt = box.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
    QLinearGradient side(skirt.topLeft(), skirt.bottomLeft());
    side.setColorAt(0, look.top.darker(112));
    side.setColorAt(1, look.top.darker(look.pressed ? 150 : 175));
    p.setPen(QPen(look.top.darker(330), edge));
    p.setBrush(side);
    p.drawRoundedRect(skirt, round, round);

    const qreal s = h * 0.085;
    // s is 8.5% of the height. An unpressed face sits high (0.55s above, 1.55s below) and a
    // pressed one sits low (1.25s above, 0.8s below). For a cap 132 tall, s is about 11.2, so
    // about 17.4 of skirt shows below an unpressed face and about 9 below a pressed one.
    const QRectF face = look.pressed ? skirt.adjusted(s, s * 1.25, -s, -s * 0.8)
                                     : skirt.adjusted(s, s * 0.55, -s, -s * 1.55);
    QLinearGradient top(face.topLeft(), face.bottomLeft());
    top.setColorAt(0, look.top.lighter(look.pressed ? 104 : 110));
    top.setColorAt(1, look.top.darker(104));
    p.setPen(QPen(look.top.darker(135), edge * 0.8));
    p.setBrush(top);
    p.drawRoundedRect(face, round * 0.75, round * 0.75);

    // A thin light line along the top face's upper edge: the bevel that
    // catches the light.
    p.setPen(QPen(QColor(255, 255, 255, look.pressed ? 90 : 150), edge * 1.2, Qt::SolidLine,
                  Qt::RoundCap));
    // The line is inset by the corner radius, so it stops short of the rounded corners.
    p.drawLine(QPointF(face.left() + round, face.top() + edge * 1.3),
               QPointF(face.right() - round, face.top() + edge * 1.3));

    // The mark is drawn last so it lies on top of the face.
    drawMark(p, face, mark, legend, look.legend);
    p.restore();
}

QImage functionKeyPicture(const QString& key, const QString& word, bool lit) {
    QImage image = onGreen(493, 152);
    Painter p(&image);
    const bool enter = key == QStringLiteral("Enter");
    // Enter's cap is 196 wide instead of 152, to hold the arrow and the word; the word box takes
    // the rest of the 493 width, starting 18 after the cap and ending 8 before the right edge.
    const QRectF cap(10, 10, enter ? 196 : 152, 132);
    const KeyCapLook look = lit ? litCap() : greyCap();
    drawKeyCap(p, cap, look, enter ? KeyMark::Enter : KeyMark::Legend, key);

    const QRectF wordBox(cap.right() + 18, 0, 493 - cap.right() - 26, 152);
    QFont font = sansFont(1);
    font.setPixelSize(fittingPixelSize(word, font, QSizeF(wordBox.width(), 120), 64));
    // A dark shadow keeps the word clear of the green however bright it is.
    drawCentred(p, wordBox.translated(3, 3), word, font, QColor(0, 60, 24));
    drawCentred(p, wordBox, word, font, lit ? QColor::fromRgb(kYellow) : QColor(Qt::white));
    return image;
}

QImage arrowKeyPicture(KeyMark mark, int width, bool lit) {
    // Unlike the other two, this picture has no onGreen fill, and the cap keeps a margin of 6 on
    // each side.
    QImage image = newPicture(width, 152);
    Painter p(&image);
    drawKeyCap(p, QRectF(6, 6, width - 12, 140), lit ? litCap() : greyCap(), mark,
               mark == KeyMark::Enter ? QStringLiteral("Enter") : QString());
    return image;
}

QImage helpKeyPicture(const QString& key, const QString& caption, bool lit) {
    QImage image = onGreen(493, 152);
    Painter p(&image);
    const QColor ink = lit ? QColor::fromRgb(kYellow) : QColor(Qt::white);
    p.setPen(QPen(lit ? QColor::fromRgb(kYellow) : QColor(178, 178, 178), 7));
    p.setBrush(Qt::NoBrush);
    // With a pen 7 wide, the half-pixel coordinates put the frame from 3 to 490 across and 3 to
    // 149 down, inside the 493 by 152 picture.
    p.drawRoundedRect(QRectF(6.5, 6.5, 480, 139), 18, 18);

    const QRectF cap(24, 20, 136, 112);
    // A dark cap carries its legend in the same ink as the caption, yellow when lit.
    drawKeyCap(p, cap, darkCap(ink), KeyMark::Legend, key);

    const QRectF captionBox(cap.right() + 14, 0, 493 - cap.right() - 30, 152);
    QFont font = sansFont(1);
    font.setPixelSize(fittingPixelSize(caption, font, QSizeF(captionBox.width(), 110), 60));
    drawCentred(p, captionBox, caption, font, ink);
    return image;
}

}  // namespace pic
