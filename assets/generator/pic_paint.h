#pragma once

// What every picture of the game is drawn with: its colours, fonts, suit
// shapes and chips, so that cards, keys and pages look like one set.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <string>

namespace pic {

// The game's page green: the help pages and the key pictures stand on it.
inline constexpr QRgb kGreen = 0xFF009240;
// The lit yellow of keys and captions.
inline constexpr QRgb kYellow = 0xFFFFF500;
inline constexpr QRgb kCardRed = 0xFFD0161E;
inline constexpr QRgb kCardBlack = 0xFF141414;

inline constexpr const char* kSans = "Liberation Sans";
inline constexpr const char* kSerif = "Liberation Serif";

// False, with `error`, when a font the pictures are drawn with is missing:
// a stand-in font would change every picture from one machine to the next.
bool fontsInstalled(std::string& error);

QFont sansFont(int pixelSize, bool bold = true);
QFont serifFont(int pixelSize, bool bold = true);

// A picture to draw on: premultiplied, so that the painter is fast, and
// filled with `ground`. `width` and `height` are the picture's own size, in
// which it is drawn; under a DrawingScale it has that many times the pixels.
QImage newPicture(int width, int height, QColor ground = Qt::transparent);

// While one lives, the pictures its thread draws come out `scale` times as
// many pixels across and down, drawn from the same shapes at the same places:
// the high-resolution twins of the pictures.
class DrawingScale {
public:
    explicit DrawingScale(qreal scale);
    ~DrawingScale();
    DrawingScale(const DrawingScale&) = delete;
    DrawingScale& operator=(const DrawingScale&) = delete;

private:
    qreal outer_;
};

// A painter that smooths edges, text and scaled pictures.
class Painter : public QPainter {
public:
    explicit Painter(QImage* image);
};

enum class Suit { Spades, Hearts, Clubs, Diamonds };

inline bool isRed(Suit s) {
    return s == Suit::Hearts || s == Suit::Diamonds;
}
inline QColor suitColour(Suit s) {
    return QColor::fromRgb(isRed(s) ? kCardRed : kCardBlack);
}

// A suit symbol `size` high centred on `centre`; upside down for the lower
// half of a card.
void drawSuit(QPainter& p, Suit suit, QPointF centre, qreal size, bool upsideDown = false,
              const QColor& colour = QColor());

// The largest pixel size, at most `largest`, at which `text` fits `box`.
int fittingPixelSize(const QString& text, const QFont& font, QSizeF box, int largest);

// `text` centred in `box`: its capitals stand on the box's middle line, so a
// word looks centred whether or not it has descenders.
void drawCentred(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                 const QColor& colour);

// As drawCentred, with an outline of `outlineWidth` round the letters.
void drawOutlinedCentred(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                         const QColor& fill, const QColor& outline, qreal outlineWidth);

// `text` as outlines whose capitals are one unit high, standing on y = 0, the
// ink starting at x = 0: text placed by its ink, not by its font box, sits
// where the eye expects it.
QPainterPath unitText(const QString& text, const QFont& font);

// `text` with capitals `capHeight` high standing on `baseline`, its ink
// centred on `centreX` and squeezed sideways when wider than `maxWidth`.
void fillText(QPainter& p, const QString& text, const QFont& font, qreal centreX, qreal baseline,
              qreal capHeight, qreal maxWidth, const QColor& colour);

// A casino chip seen from above, `radius` round `centre`, its label in the
// middle.
void drawChip(QPainter& p, QPointF centre, qreal radius, const QColor& colour,
              const QString& label = QString(), const QColor& labelColour = Qt::black);

// A stack of `count` chips seen from the side, the lowest standing on `base`.
void drawChipStack(QPainter& p, QPointF base, qreal radius, int count, const QColor& colour);

}  // namespace pic
