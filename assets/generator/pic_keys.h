#pragma once

// Key caps: the keys a player is told to press, drawn so that they read as
// keys: a rounded cap whose top face is lighter and bevelled above its skirt.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace pic {

enum class KeyMark { Legend, LeftArrow, RightArrow, UpArrow, DownArrow, Enter };

struct KeyCapLook {
    QColor top;     // the top face
    QColor legend;  // what is printed on it
    bool pressed = false;
};

// Normal grey, lit yellow and the dark caps of the help pages.
KeyCapLook greyCap();
KeyCapLook litCap();
KeyCapLook darkCap(const QColor& legend);

// A cap filling `box`; `legend` is printed on it for KeyMark::Legend and
// under the return arrow for KeyMark::Enter.
void drawKeyCap(QPainter& p, const QRectF& box, const KeyCapLook& look, KeyMark mark,
                const QString& legend = QString());

// 493 x 152: a cap and its word on the page green. `key` is "F1", "F8", "F9",
// "F12" or "Enter".
QImage functionKeyPicture(const QString& key, const QString& word, bool lit);

// 199 x 152 (197 for the down arrow): a cap alone on the page green, which
// the GIF makes transparent.
QImage arrowKeyPicture(KeyMark mark, int width, bool lit);

// 493 x 152: a dark cap and a caption in a grey frame, for the help pages.
QImage helpKeyPicture(const QString& key, const QString& caption, bool lit);

}  // namespace pic
