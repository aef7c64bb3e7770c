/*
 * Supplies the shared drawing tools the picture files build on: fonts fixed to two families
 * without hinting or fallback, a per-thread scale that newPicture reads when it sizes an image,
 * suit symbols built once in a unit square and scaled when drawn, and painters for text and chips.
 * A DrawingScale must be alive before newPicture is called for a picture to come out enlarged;
 * painters on it then draw in the picture's own size because the device pixel ratio maps that size
 * to pixels. The text helpers either centre on a font's cap height or place outlines by their ink,
 * and drawChipStack reuses drawChip for its top face.
 */
#include "pic_paint.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPen>

#include <array>
#include <cmath>
#include <vector>

namespace pic {

namespace {

QFont makeFont(const char* family, int pixelSize, bool bold) {
    QFont font(QString::fromLatin1(family));
    // Sizes of zero or below are raised to 1, since a pixel size must be positive.
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    // Unhinted outlines measure the same at every size, so that text fitted at
    // one size and drawn at another keeps its proportions; no fallback font
    // may slip in.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
    font.setKerning(true);
    return font;
}

// A suit is filled as several overlapping shapes, each on its own: joining
// them into one outline would flatten the curves at the 1 x 1 size they are
// made in and show corners once scaled up.
using Shapes = std::vector<QPainterPath>;

QPainterPath stem(qreal top) {
    QPainterPath s;
    s.moveTo(0, top);
    s.quadTo(0.03, 0.36, 0.21, 0.5);
    s.lineTo(-0.21, 0.5);
    s.quadTo(-0.03, 0.36, 0, top);
    s.closeSubpath();
    return s;
}

// Starts at the point (0, 0.5); each arc is a half circle of diameter 0.52 swept clockwise from
// its left end over the top, and the second box starts at x = -0.02, so the two lobes overlap a
// little in the middle.
Shapes makeHeart() {
    QPainterPath h;
    h.moveTo(0, 0.5);
    h.cubicTo(-0.17, 0.32, -0.5, 0.1, -0.5, -0.19);
    h.arcTo(QRectF(-0.5, -0.45, 0.52, 0.52), 180, -180);
    h.arcTo(QRectF(-0.02, -0.45, 0.52, 0.52), 180, -180);
    h.cubicTo(0.5, 0.1, 0.17, 0.32, 0, 0.5);
    h.closeSubpath();
    return {h};
}

// The body runs from the tip (0, -0.5) to two lower half circles centred on y = 0.1, each swept
// clockwise from its right end down under; the stem from y = 0.1 covers the join between them.
Shapes makeSpade() {
    QPainterPath b;
    b.moveTo(0, -0.5);
    b.cubicTo(0.17, -0.3, 0.48, -0.1, 0.48, 0.1);
    b.arcTo(QRectF(0, -0.14, 0.48, 0.48), 0, -180);
    b.arcTo(QRectF(-0.48, -0.14, 0.48, 0.48), 0, -180);
    b.cubicTo(-0.48, -0.1, -0.17, -0.3, 0, -0.5);
    b.closeSubpath();
    return {b, stem(0.1)};
}

Shapes makeClub() {
    Shapes shapes;
    const qreal r = 0.235;
    // Three leaves of radius 0.235, while the smaller middle disc fills the gap the leaves leave
    // between them.
    for (QPointF c : {QPointF(0, -0.255), QPointF(-0.265, 0.095), QPointF(0.265, 0.095)}) {
        QPainterPath leaf;
        leaf.addEllipse(c, r, r);
        shapes.push_back(leaf);
    }
    QPainterPath middle;
    middle.addEllipse(QPointF(0, 0.02), 0.14, 0.14);
    shapes.push_back(middle);
    shapes.push_back(stem(0.05));
    return shapes;
}

// Four quadratic sides bowed inward between the points at (0, ±0.5) and (±0.4, 0).
Shapes makeDiamond() {
    QPainterPath d;
    d.moveTo(0, -0.5);
    d.quadTo(0.15, -0.22, 0.4, 0);
    d.quadTo(0.15, 0.22, 0, 0.5);
    d.quadTo(-0.15, 0.22, -0.4, 0);
    d.quadTo(-0.15, -0.22, 0, -0.5);
    d.closeSubpath();
    return {d};
}

const Shapes& suitShapes(Suit suit) {
    // Built once, on the first call; the array order must match the order of the Suit enum, which
    // indexes it.
    static const std::array<Shapes, 4> shapes = {makeSpade(), makeHeart(), makeClub(),
                                                 makeDiamond()};
    return shapes[static_cast<int>(suit)];
}

}  // namespace

bool fontsInstalled(std::string& error) {
    const QStringList families = QFontDatabase::families();
    // Stops at the first family missing and names it in `error`; on success `error` is left as it
    // was.
    for (const char* family : {kSans, kSerif}) {
        if (!families.contains(QString::fromLatin1(family))) {
            error = std::string("the font \"") + family +
                    "\" is not installed (Debian package fonts-liberation)";
            return false;
        }
    }
    return true;
}

QFont sansFont(int pixelSize, bool bold) {
    return makeFont(kSans, pixelSize, bold);
}
QFont serifFont(int pixelSize, bool bold) {
    return makeFont(kSerif, pixelSize, bold);
}

namespace {
// Per thread, so a DrawingScale on one thread leaves the pictures drawn on any other at scale 1.
thread_local qreal tDrawingScale = 1;
}  // namespace

// Keeps the scale in force so that nested scales undo in reverse order: the newest one rules until
// it is destroyed.
DrawingScale::DrawingScale(qreal scale) : outer_(tDrawingScale) {
    tDrawingScale = scale;
}

DrawingScale::~DrawingScale() {
    tDrawingScale = outer_;
}

QImage newPicture(int width, int height, QColor ground) {
    const qreal scale = tDrawingScale;
    // The pixel size is rounded: a width of 493 at scale 1.5 gives qRound(739.5) = 740 pixels.
    QImage image(qRound(width * scale), qRound(height * scale),
                 QImage::Format_ARGB32_Premultiplied);
    // A painter on the picture draws in its own size, scaled to the pixels.
    image.setDevicePixelRatio(scale);
    image.fill(ground);
    return image;
}

Painter::Painter(QImage* image) : QPainter(image) {
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
}

void drawSuit(QPainter& p, Suit suit, QPointF centre, qreal size, bool upsideDown,
              const QColor& colour) {
    p.save();
    p.translate(centre);
    // The shapes are one unit high round the origin, so translating and then scaling makes them
    // `size` high at `centre`; a negative y scale flips them about that centre.
    p.scale(size, upsideDown ? -size : size);
    p.setPen(Qt::NoPen);
    // The default QColor is invalid, which selects the suit's own red or black.
    const QColor fill = colour.isValid() ? colour : suitColour(suit);
    for (const QPainterPath& shape : suitShapes(suit)) p.fillPath(shape, fill);
    p.restore();
}

int fittingPixelSize(const QString& text, const QFont& font, QSizeF box, int largest) {
    int low = 1;
    int high = std::max(1, largest);
    // Binary search over 1..largest for the biggest size whose advance fits the width and whose
    // ascent plus descent fits the height; mid rounds up so that low = mid always moves on. With
    // largest 180 the first try is 91. When nothing fits, 1 is returned.
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        QFont f = font;
        f.setPixelSize(mid);
        const QFontMetricsF fm(f);
        if (fm.horizontalAdvance(text) <= box.width() && fm.ascent() + fm.descent() <= box.height())
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

namespace {

QPointF centredBaseline(const QRectF& box, const QString& text, const QFont& font) {
    const QFontMetricsF fm(font);
    // The baseline sits half a cap height below the box's centre, so capitals straddle the middle
    // line.
    return {box.center().x() - fm.horizontalAdvance(text) / 2,
            box.center().y() + fm.capHeight() / 2};
}

}  // namespace

void drawCentred(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                 const QColor& colour) {
    p.save();
    p.setFont(font);
    p.setPen(colour);
    p.drawText(centredBaseline(box, text, font), text);
    p.restore();
}

void drawOutlinedCentred(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                         const QColor& fill, const QColor& outline, qreal outlineWidth) {
    QPainterPath path;
    path.addText(centredBaseline(box, text, font), font, text);
    p.save();
    // The pen is twice `outlineWidth` because a stroke is centred on the outline; the fill drawn
    // after it covers the inner half, leaving `outlineWidth` showing outside.
    p.strokePath(path, QPen(outline, 2 * outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, fill);
    p.restore();
}

QPainterPath unitText(const QString& text, const QFont& font) {
    QFont big = font;
    // Laid out at 400 px so the outlines keep their detail before being shrunk to one unit.
    big.setPixelSize(400);
    QPainterPath path;
    path.addText(0, 0, big, text);
    const qreal cap = QFontMetricsF(big).capHeight();
    const QRectF ink = path.boundingRect();
    QTransform t;
    t.scale(1 / cap, 1 / cap);
    // Applied before the scale, so the shift is in 400-pixel units.
    t.translate(-ink.left(), 0);
    return t.map(path);
}

void fillText(QPainter& p, const QString& text, const QFont& font, qreal centreX, qreal baseline,
              qreal capHeight, qreal maxWidth, const QColor& colour) {
    const QPainterPath path = unitText(text, font);
    // The ink's width at the wanted cap height; over maxWidth only x is squeezed. A unit width of
    // 2.5 at capHeight 40 is 100; with maxWidth 80 the squeeze is 0.8 and the ink, 80 wide, starts
    // at centreX - 40.
    const qreal width = path.boundingRect().width() * capHeight;
    const qreal squeeze = width > maxWidth ? maxWidth / width : 1.0;
    p.save();
    p.translate(centreX - width * squeeze / 2, baseline);
    p.scale(capHeight * squeeze, capHeight);
    p.fillPath(path, colour);
    p.restore();
}

void drawChip(QPainter& p, QPointF centre, qreal radius, const QColor& colour, const QString& label,
              const QColor& labelColour) {
    p.save();
    p.translate(centre);
    const qreal r = radius;
    p.setPen(QPen(colour.darker(170), r * 0.03));
    p.setBrush(colour);
    // Drawn at 0.985 r so that the outline's pen stays within `radius`.
    p.drawEllipse(QPointF(), r * 0.985, r * 0.985);

    // The white inlays round the rim that make a chip read as a chip.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 248, 240));
    // Eight inlays, one every 45 degrees, each 22 degrees wide and starting 11 before its multiple
    // so it is centred on it; each runs out along the outer arc and back along the inner one.
    for (int i = 0; i < 8; ++i) {
        const qreal start = i * 45.0 - 11.0;
        QPainterPath inlay;
        const QRectF outer(-r * 0.93, -r * 0.93, r * 1.86, r * 1.86);
        const QRectF inner(-r * 0.7, -r * 0.7, r * 1.4, r * 1.4);
        inlay.arcMoveTo(outer, start);
        inlay.arcTo(outer, start, 22.0);
        inlay.arcTo(inner, start + 22.0, -22.0);
        inlay.closeSubpath();
        p.drawPath(inlay);
    }

    // A dashed ring and a lighter middle, where the value is printed.
    p.setPen(QPen(QColor(250, 248, 240), r * 0.025, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(), r * 0.64, r * 0.64);
    p.setPen(QPen(colour.darker(150), r * 0.02));
    p.setBrush(colour.lighter(112));
    p.drawEllipse(QPointF(), r * 0.56, r * 0.56);

    if (!label.isEmpty()) {
        const QRectF box(-r * 0.45, -r * 0.4, r * 0.9, r * 0.8);
        // sansFont(1) only carries the family; the size is then fitted to the box, at most r
        // pixels.
        QFont font = sansFont(1);
        font.setPixelSize(fittingPixelSize(label, font, box.size(), int(r)));
        drawCentred(p, box, label, font, labelColour);
    }
    p.restore();
}

void drawChipStack(QPainter& p, QPointF base, qreal radius, int count, const QColor& colour) {
    const qreal ry = radius * 0.42;
    const qreal thickness = radius * 0.17;
    p.save();
    // Chips are drawn from the bottom up, each `thickness` higher, so every chip covers the one
    // below. The side band runs down the left edge, round the lower half of the chip's ellipse and
    // up the right edge.
    for (int i = 0; i < count; ++i) {
        const qreal y = base.y() - i * thickness;
        QPainterPath side;
        side.moveTo(base.x() - radius, y - thickness);
        side.lineTo(base.x() - radius, y);
        side.arcTo(QRectF(base.x() - radius, y - ry, 2 * radius, 2 * ry), 180, 180);
        side.lineTo(base.x() + radius, y - thickness);
        side.closeSubpath();
        p.setPen(QPen(colour.darker(200), radius * 0.02));
        p.setBrush(colour.darker(125));
        p.drawPath(side);
        // The inlays seen edge-on, as white dashes round the side.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 238, 230));
        for (int k = 0; k < 4; ++k) {
            // Angles 22.5 to 157.5 degrees cover the front half; odd chips turn 20 degrees further
            // so their dashes do not line up, and each dash narrows with sin a toward the edges,
            // as an inlay seen edge-on does.
            const qreal a = (k * 45.0 + 22.5 + (i % 2) * 20.0) * M_PI / 180.0;
            const qreal x = base.x() - radius * std::cos(a);
            const qreal w = radius * 0.16 * std::sin(a);
            const qreal yy = y + ry * std::sin(a) - thickness * 0.8;
            p.drawRect(QRectF(x - w / 2, yy, w, thickness * 0.62));
        }
    }
    const qreal top = base.y() - count * thickness;
    p.translate(base.x(), top);
    // The top face is a chip squashed by ry / radius into the same ellipse that the side bands
    // follow.
    p.scale(1.0, ry / radius);
    drawChip(p, QPointF(), radius, colour);
    p.restore();
}

}  // namespace pic
