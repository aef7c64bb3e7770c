#pragma once

#include <algorithm>
#include <functional>
#include <string>

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>

#include "platform/window/change_tracker.h"
#include "platform/window/control_collection.h"
#include "platform/window/picture_cache.h"

namespace plat {

// The Windows virtual-key code the game's key handling expects for a Qt key;
// 0 for a key the game has no code for.
int windowsKeyCode(int qtKey);
// The classic shift argument of a key event: 1 Shift + 2 Ctrl + 4 Alt.
int shiftState(Qt::KeyboardModifiers modifiers);

// The window's surface: paints the retained controls, scaled so that the
// table surface (the picture box) fills the widget, and hands keys and clicks
// back to the game in the game's own terms. The collection must outlive it.
//
// Nothing is painted until it changes: after each event the owner calls
// showChanges(), and only the area of the controls that look different is
// painted again, so a table left alone costs nothing.
class Canvas : public QWidget {
    Q_OBJECT

public:
    explicit Canvas(ControlCollection& controls, QWidget* parent = nullptr);
    ~Canvas() override;

    // Every key press, auto-repeat included, for keys that have a code.
    std::function<void(int keyCode, int shift)> onKeyDown;
    // A left click; `item` is the list row under the mouse for a list box, -1 otherwise.
    std::function<void(Control& control, int item)> onClick;
    // After a key or click has been handed to the game.
    std::function<void()> onAfterEvent;
    // The window is asked to close (the desktop's close, Alt+F4, the program
    // quitting); false keeps it open.
    std::function<bool()> onClose;

    // Paints, at the next turn of the event loop, whatever looks different
    // since the last call.
    void showChanges();
    // The same, painted before it returns.
    void showChangesNow();

    // What the window shows now, as a PNG file.
    bool saveScreenshot(const QString& path);

    // The control a click at `pos` (widget pixels) goes to, and the list row
    // for a list box (-1 otherwise). nullptr when there is no picture box.
    Control* controlAt(const QPoint& pos, int* item = nullptr) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Tab is a game key, not a way out of the window.
    bool focusNextPrevChild(bool next) override;

private:
    // Twips to widget pixels, fitted to the current size of the widget.
    struct Mapping {
        double sx = 1.0 / 15;
        double sy = 1.0 / 15;
        QRect rect(const Control& c) const;
        QPointF point(float x, float y) const { return {x * sx, y * sy}; }
        // How much larger than at 96 dpi text is drawn.
        double fontScale() const { return std::min(sx, sy) * 15; }
        // A line or frame `pixels` wide at 15 twips a pixel, grown with the
        // table, in whole pixels.
        int pen(int pixels) const;
        bool operator==(const Mapping&) const = default;
    };

    Control* picbox() const;
    Mapping mapping() const;
    QFont fontFor(const Control& c, const QPaintDevice& device, const Mapping& m) const;
    int listRowHeight(const Control& c, const Mapping& m) const;
    int listTopRow(const Control& c, const QRect& inner, int rowHeight) const;
    // Every pixel the control may touch when painted.
    QRect paintedBounds(const Control& c, const Mapping& m) const;
    // The area to paint again since the last call.
    QRegion takeChanges();

    void paintModel(QPainter& p, const Mapping& m, const QRegion& area);
    void paintLabel(QPainter& p, const Control& c, const Mapping& m);
    void paintImage(QPainter& p, const Control& c, const Mapping& m);
    void paintShape(QPainter& p, const Control& c, const Mapping& m);
    void paintLine(QPainter& p, const Control& c, const Mapping& m);
    void paintListBox(QPainter& p, const Control& c, const Mapping& m);

    ControlCollection& controls_;
    PictureCache pictures_;
    ChangeTracker changes_;
    // The scale the tracked bounds were measured at.
    Mapping trackedMapping_;
    QSize trackedSize_;
};

}  // namespace plat
