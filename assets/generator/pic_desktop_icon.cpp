#include "pic_desktop_icon.h"

#include <QPainterPath>
#include <QRectF>

#include <algorithm>
#include <cmath>

#include "pic_paint.h"
#include "pic_title.h"

namespace pic {

namespace {

// The part of the window icon's box that its ink covers, and the share of the
// square it fills: the rest is the margin the theme expects.
const QRectF kIconInk(42, 9, 312, 321);
constexpr qreal kFill = 0.94;

QImage drawnDesign(int size) {
    QImage image = newPicture(size, size);
    Painter p(&image);
    const qreal scale = size * kFill / std::max(kIconInk.width(), kIconInk.height());
    p.translate(size / 2.0, size / 2.0);
    p.scale(scale, scale);
    p.translate(-kIconInk.center());
    drawIcon(p);
    return image;
}

// A chip with four inlays instead of eight: at a few pixels across, eight run
// together into a pink ring.
void drawPlainChip(QPainter& p, QPointF centre, qreal r) {
    const QColor red = QColor::fromRgb(kIconChipRed);
    p.save();
    p.translate(centre);
    p.setPen(Qt::NoPen);
    p.setBrush(red.darker(170));
    p.drawEllipse(QPointF(), r, r);
    p.setBrush(red);
    p.drawEllipse(QPointF(), r - 1, r - 1);
    p.setBrush(QColor(250, 248, 240));
    const qreal inlay = std::max(1.0, std::round(r * 0.3));
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.rotate(i * 90.0);
        p.drawRect(QRectF(-inlay / 2, -(r - 1), inlay, r * 0.36));
        p.restore();
    }
    p.setBrush(red.lighter(112));
    p.drawEllipse(QPointF(), r * 0.42, r * 0.42);
    p.restore();
}

// The same ace and chip laid on whole pixels: an upright card whose edges fall
// between pixels, a spade as large as the card allows, the chip at its corner.
QImage gridDesign(int size) {
    QImage image = newPicture(size, size);
    Painter p(&image);
    const int margin = std::max(1, size / 16);
    const int width = static_cast<int>(std::lround(size * 0.58));
    const int height =
        std::min(size - 2 * margin, static_cast<int>(std::lround(width * 96.0 / 71)));
    const QRect card(margin, margin, width, height);

    // The edge filled, not stroked: a pen would spread the corners' curve
    // past the card's box.
    const qreal corner = std::max(1.5, size / 12.0);
    QPainterPath edge;
    edge.addRoundedRect(QRectF(card), corner, corner);
    p.fillPath(edge, QColor(96, 96, 96));
    QPainterPath face;
    face.addRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), corner - 1, corner - 1);
    p.fillPath(face, Qt::white);
    // Above the middle, clear of the chip that covers the card's corner.
    const QPointF pip(card.left() + width / 2.0, card.top() + height * 0.4);
    drawSuit(p, Suit::Spades, pip, width * 0.62);

    const qreal r = std::round(size * 0.27 * 2) / 2;
    drawPlainChip(p, QPointF(size - margin - r, size - margin - r), r);
    return image;
}

}  // namespace

QImage desktopIconPicture(int size) {
    return size <= kLargestGridIcon ? gridDesign(size) : drawnDesign(size);
}

}  // namespace pic
