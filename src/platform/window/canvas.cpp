#include "platform/window/canvas.h"

#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QResizeEvent>

namespace plat {

namespace {

// Pictures are kept as read (the small ones: cards, signs, keys) and as shown
// (every card where it lies, and the title or a help page), so that the cards
// on the table are never read or sized again while the memory held stays
// bounded: two screenfuls of pictures as shown, at least this much.
constexpr int kPicturesReadKilobytes = 4 * 1024;
constexpr int kPicturesShownKilobytes = 16 * 1024;
constexpr int kScreenfulsShown = 2;

// Antialiased edges and a bold caption's overhang may reach a pixel or two
// past a control's box.
constexpr int kPaintMargin = 2;

constexpr double kMetresPerInch = 0.0254;

// Classic desktop colours for the selected row of a list.
const QColor kHighlight(0, 120, 215);
const QColor kHighlightText(255, 255, 255);
const QColor kFrame(0, 0, 0);

// Modifier keys are reported with their own shift bit, as the game's key
// handling was written for a system that does so.
int ownShiftBit(int keyCode) {
    switch (keyCode) {
        case 16:
            return 1;
        case 17:
            return 2;
        case 18:
            return 4;
        default:
            return 0;
    }
}

QColor qcolour(Colour c) {
    Colour v = resolveColour(c);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// Drawn as four bands rather than a stroked rectangle so that it lands on
// exactly the outermost pixels at any device pixel ratio.
void drawFrame(QPainter& p, const QRect& r, const QColor& colour, int thickness) {
    if (r.isEmpty()) return;
    const int across = std::min(thickness, r.height());
    const int down = std::min(thickness, r.width());
    p.fillRect(QRect(r.left(), r.top(), r.width(), across), colour);
    p.fillRect(QRect(r.left(), r.bottom() - across + 1, r.width(), across), colour);
    p.fillRect(QRect(r.left(), r.top(), down, r.height()), colour);
    p.fillRect(QRect(r.right() - down + 1, r.top(), down, r.height()), colour);
}

// Sets the raster operation of a DrawMode value; false for the one that
// leaves the destination alone, so that nothing needs drawing.
bool applyDrawMode(QPainter& p, int drawMode) {
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (drawMode) {
        case 1:
            mode = QPainter::RasterOp_ClearDestination;
            break;
        case 2:
            mode = QPainter::RasterOp_NotSourceAndNotDestination;
            break;
        case 3:
            mode = QPainter::RasterOp_NotSourceAndDestination;
            break;
        case 4:
            mode = QPainter::RasterOp_NotSource;
            break;
        case 5:
            mode = QPainter::RasterOp_SourceAndNotDestination;
            break;
        case 6:
            mode = QPainter::RasterOp_NotDestination;
            break;
        case 7:
            mode = QPainter::RasterOp_SourceXorDestination;
            break;
        case 8:
            mode = QPainter::RasterOp_NotSourceOrNotDestination;
            break;
        case 9:
            mode = QPainter::RasterOp_SourceAndDestination;
            break;
        case 10:
            mode = QPainter::RasterOp_NotSourceXorDestination;
            break;
        case 11:
            return false;
        case 12:
            mode = QPainter::RasterOp_NotSourceOrDestination;
            break;
        case 14:
            mode = QPainter::RasterOp_SourceOrNotDestination;
            break;
        case 15:
            mode = QPainter::RasterOp_SourceOrDestination;
            break;
        case 16:
            mode = QPainter::RasterOp_SetDestination;
            break;
        default:
            break;
    }
    p.setCompositionMode(mode);
    return true;
}

Qt::BrushStyle hatchStyle(int fillStyle) {
    switch (fillStyle) {
        case 0:
            return Qt::SolidPattern;
        case 2:
            return Qt::HorPattern;
        case 3:
            return Qt::VerPattern;
        case 4:
            return Qt::BDiagPattern;
        case 5:
            return Qt::FDiagPattern;
        case 6:
            return Qt::CrossPattern;
        case 7:
            return Qt::DiagCrossPattern;
        default:
            return Qt::NoBrush;
    }
}

Qt::PenStyle dashStyle(int borderStyle) {
    switch (borderStyle) {
        case 2:
            return Qt::DashLine;
        case 3:
            return Qt::DotLine;
        case 4:
            return Qt::DashDotLine;
        case 5:
            return Qt::DashDotDotLine;
        default:
            return Qt::SolidLine;
    }
}

// A label's caption as drawn: a line ends at CR LF, LF or a lone CR, as
// labels show their captions.
QString captionText(const Control& c) {
    QString text = QString::fromStdString(c.Caption());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    return text;
}

int captionFlags(const Control& c) {
    int flags = Qt::AlignTop | Qt::TextIncludeTrailingSpaces;
    flags |= c.Alignment == 1   ? Qt::AlignRight
             : c.Alignment == 2 ? Qt::AlignHCenter
                                : Qt::AlignLeft;
    // A self-sizing label was fitted by measurement at 96 dpi; hinting at
    // another scale may need a pixel more, which must not cut off a letter.
    flags |= c.AutoSize() ? Qt::TextDontClip : Qt::TextWordWrap;
    return flags;
}

QRect captionBox(const Control& c, const QRect& r, int frame) {
    return c.BorderStyle() == 1 ? r.adjusted(frame, frame, -frame, -frame) : r;
}

QPainterPath outline(const QRectF& r, bool circle) {
    QPainterPath path;
    if (circle) {
        path.addEllipse(r);
    } else {
        path.addRect(r);
    }
    return path;
}

}  // namespace

int windowsKeyCode(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= 'a' && qtKey <= 'z') return 65 + (qtKey - 'a');
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 48 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        // Qt turns Shift+Tab into a key of its own.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_End:
            return 35;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        // Right Alt arrives as AltGr on many European layouts.
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return 18;
        default:
            return 0;
    }
}

int shiftState(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= 1;
    if (modifiers & Qt::ControlModifier) shift |= 2;
    if (modifiers & Qt::AltModifier) shift |= 4;
    return shift;
}

Canvas::Canvas(ControlCollection& controls, QWidget* parent)
    : QWidget(parent),
      controls_(controls),
      pictures_(kPicturesReadKilobytes, kPicturesShownKilobytes) {
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel of the area painted is painted, ground first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The game's Refresh must show the control before it returns, even when
    // the caller goes on to hold the thread through an animation.
    controls_.onRefresh = [this](const Control& c) {
        QRegion area = takeChanges();
        if (c.Visible) area += paintedBounds(c, trackedMapping_) & rect();
        if (!area.isEmpty()) repaint(area);
    };
}

Canvas::~Canvas() {
    controls_.onRefresh = nullptr;
}

void Canvas::resizeEvent(QResizeEvent* event) {
    const QSizeF pixels = QSizeF(event->size()) * devicePixelRatioF();
    const double screenful = pixels.width() * pixels.height() * 4 / 1024;
    pictures_.setShownLimit(std::max<qsizetype>(
        kPicturesShownKilobytes, static_cast<qsizetype>(kScreenfulsShown * screenful)));
    QWidget::resizeEvent(event);
}

bool Canvas::saveScreenshot(const QString& path) {
    return grab().save(path, "PNG");
}

int Canvas::Mapping::pen(int pixels) const {
    // Rounded, so that a scale of 1 within a rounding error keeps the width.
    return pixels <= 0 ? 0 : std::max(1, qRound(pixels * fontScale()));
}

QRect Canvas::Mapping::rect(const Control& c) const {
    // Edges are rounded, not the size, so that controls that meet in twips
    // also meet on the screen.
    int left = qRound(c.Left * sx);
    int top = qRound(c.Top * sy);
    int right = qRound((c.Left + c.Width) * sx);
    int bottom = qRound((c.Top + c.Height) * sy);
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

Control* Canvas::picbox() const {
    for (Control* c : controls_.stacking()) {
        if (c->kind() == ControlKind::PictureBox) return c;
    }
    return nullptr;
}

Canvas::Mapping Canvas::mapping() const {
    Mapping m;
    const Control* surface = picbox();
    if (surface != nullptr && surface->Width > 0 && surface->Height > 0) {
        m.sx = width() / static_cast<double>(surface->Width);
        m.sy = height() / static_cast<double>(surface->Height);
    }
    return m;
}

QFont Canvas::fontFor(const Control& c, const QPaintDevice& device, const Mapping& m) const {
    QFont font(QString::fromStdString(c.FontName()));
    // The layouts were measured at 96 dpi; the pixel size must be that of
    // 96 dpi (scaled with the model) whatever this screen claims.
    double pixels = std::max(0.1, c.FontSize() * 96.0 / 72.0 * m.fontScale());
    int dpi = device.logicalDpiY() > 0 ? device.logicalDpiY() : 96;
    font.setPointSizeF(pixels * 72.0 / dpi);
    font.setBold(c.FontBold());
    return font;
}

int Canvas::listRowHeight(const Control& c, const Mapping& m) const {
    return std::max(1, QFontMetrics(fontFor(c, *this, m), this).height());
}

// The list scrolls just far enough to show its selected row, as a list box
// does when its selection is moved by the keyboard.
int Canvas::listTopRow(const Control& c, const QRect& inner, int rowHeight) const {
    int rows = std::max(1, inner.height() / rowHeight);
    int selected = std::min(c.ListIndex, static_cast<int>(c.items.size()) - 1);
    return selected >= rows ? selected - rows + 1 : 0;
}

QRect Canvas::paintedBounds(const Control& c, const Mapping& m) const {
    QRect r;
    switch (c.kind()) {
        case ControlKind::PictureBox:
            return rect();
        case ControlKind::Timer:
            return {};
        case ControlKind::Line: {
            const double reach = m.pen(c.BorderWidth) / 2.0 + 1;
            r = QRectF(m.point(c.X1, c.Y1), m.point(c.X2, c.Y2))
                    .normalized()
                    .adjusted(-reach, -reach, reach, reach)
                    .toAlignedRect();
            break;
        }
        case ControlKind::Label:
            r = m.rect(c);
            // Only a self-sizing caption may be drawn past its box.
            if (c.AutoSize() && !c.Caption().empty()) {
                const QFontMetrics metrics(fontFor(c, *this, m), this);
                r |= metrics.boundingRect(captionBox(c, r, m.pen(1)), captionFlags(c),
                                          captionText(c));
            }
            break;
        default:
            r = m.rect(c);
            break;
    }
    return r.adjusted(-kPaintMargin, -kPaintMargin, kPaintMargin, kPaintMargin);
}

QRegion Canvas::takeChanges() {
    const Mapping m = mapping();
    auto bounds = [&](const Control& c) { return paintedBounds(c, m); };
    if (!(m == trackedMapping_) || size() != trackedSize_) {
        // The whole table is drawn at a new scale.
        trackedMapping_ = m;
        trackedSize_ = size();
        changes_.forget();
        changes_.changes(controls_, bounds);
        return QRegion(rect());
    }
    return changes_.changes(controls_, bounds) & rect();
}

void Canvas::showChanges() {
    const QRegion area = takeChanges();
    if (!area.isEmpty()) update(area);
}

void Canvas::showChangesNow() {
    const QRegion area = takeChanges();
    if (!area.isEmpty()) repaint(area);
}

void Canvas::paintEvent(QPaintEvent* event) {
    QPainter window(this);
    // Raster operations (the shapes' DrawMode) are only honoured by the raster
    // engine, which paints the window's own backing store on X11, Wayland and
    // the offscreen platform alike. Anywhere else the area is drawn on an image
    // of its own, no larger than the area, and copied.
    if (window.paintEngine()->type() == QPaintEngine::Raster) {
        paintModel(window, mapping(), event->region());
        return;
    }
    const QRect area = event->rect();
    const qreal dpr = devicePixelRatioF();
    QImage buffer((QSizeF(area.size()) * dpr).toSize(), QImage::Format_RGB32);
    if (buffer.isNull()) return;
    buffer.setDevicePixelRatio(dpr);
    buffer.setDotsPerMeterX(qRound(logicalDpiX() / kMetresPerInch));
    buffer.setDotsPerMeterY(qRound(logicalDpiY() / kMetresPerInch));
    {
        QPainter p(&buffer);
        p.translate(-area.topLeft());
        paintModel(p, mapping(), event->region());
    }
    window.drawImage(area.topLeft(), buffer);
}

void Canvas::paintModel(QPainter& p, const Mapping& m, const QRegion& area) {
    // The painter is clipped to the area already; what is drawn past it is
    // dropped.
    const Control* surface = picbox();
    p.fillRect(area.boundingRect(),
               surface != nullptr ? qcolour(surface->BackColor) : QColor(Qt::black));
    p.setRenderHint(QPainter::TextAntialiasing);
    // A control clear of the area leaves it as it is: only the others are drawn.
    const bool whole = QRegion(rect()).subtracted(area).isEmpty();
    auto touches = [&](const Control& c) { return whole || area.intersects(paintedBounds(c, m)); };
    for (const Control* c : controls_.stacking()) {
        if (!c->Visible || !touches(*c)) continue;
        p.save();
        switch (c->kind()) {
            case ControlKind::Label:
                paintLabel(p, *c, m);
                break;
            case ControlKind::Image:
                paintImage(p, *c, m);
                break;
            case ControlKind::Shape:
                paintShape(p, *c, m);
                break;
            case ControlKind::Line:
                paintLine(p, *c, m);
                break;
            default:
                break;
        }
        p.restore();
    }
    // A list box is a window of its own, always in front of the drawn controls.
    for (const Control* c : controls_.stacking()) {
        if (!c->Visible || c->kind() != ControlKind::ListBox || !touches(*c)) continue;
        p.save();
        paintListBox(p, *c, m);
        p.restore();
    }
}

void Canvas::paintLabel(QPainter& p, const Control& c, const Mapping& m) {
    QRect r = m.rect(c);
    if (r.isEmpty()) return;
    if (c.BackStyle == 1) p.fillRect(r, qcolour(c.BackColor));
    if (c.BorderStyle() == 1) drawFrame(p, r, kFrame, m.pen(1));
    if (c.Caption().empty()) return;
    p.setFont(fontFor(c, *p.device(), m));
    p.setPen(qcolour(c.ForeColor));
    p.drawText(captionBox(c, r, m.pen(1)), captionFlags(c), captionText(c));
}

void Canvas::paintImage(QPainter& p, const Control& c, const Mapping& m) {
    QRect r = m.rect(c);
    const QImage image =
        pictures_.at(c.Picture, c.pictureFileTime(), r, p.device()->devicePixelRatioF());
    if (!image.isNull()) p.drawImage(r.topLeft(), image);
    if (c.BorderStyle() == 1) drawFrame(p, r, kFrame, m.pen(1));
}

void Canvas::paintShape(QPainter& p, const Control& c, const Mapping& m) {
    QRect r = m.rect(c);
    if (r.isEmpty()) return;
    const bool circle = c.Shape == ShapeCircle;
    QRectF area(r);
    if (circle) {
        int d = std::min(r.width(), r.height());
        area = QRectF(r.x() + (r.width() - d) / 2.0, r.y() + (r.height() - d) / 2.0, d, d);
    }
    // Raster operations ignore partial coverage, so an antialiased edge would
    // be hit twice; they are drawn aliased, as they always were.
    const bool rasterOp = c.DrawMode != drawmode::CopyPen;
    p.setRenderHint(QPainter::Antialiasing, circle && !rasterOp);

    QPainterPath outer = outline(area, circle);
    if (c.BackStyle == 1) p.fillPath(outer, qcolour(c.BackColor));

    const bool border = c.BorderStyle() != 0 && c.BorderWidth > 0;
    const double inset =
        border ? std::min<double>(m.pen(c.BorderWidth), std::min(area.width(), area.height()) / 2)
               : 0;
    QPainterPath inner = outline(area.adjusted(inset, inset, -inset, -inset), circle);

    if (!applyDrawMode(p, c.DrawMode)) return;
    Qt::BrushStyle fill = hatchStyle(c.FillStyle);
    if (fill != Qt::NoBrush) {
        // Under a raster operation every pixel must be hit once, so the fill
        // stops where the border starts; otherwise the border simply covers it.
        p.fillPath(rasterOp ? inner : outer, QBrush(qcolour(c.FillColor), fill));
    }
    if (!border) return;
    Qt::PenStyle dashes = dashStyle(c.BorderStyle());
    if (dashes == Qt::SolidLine) {
        QPainterPath ring = outer;
        ring.addPath(inner);
        ring.setFillRule(Qt::OddEvenFill);
        p.fillPath(ring, qcolour(c.BorderColor));
    } else {
        double half = inset / 2;
        QPen pen(qcolour(c.BorderColor), inset, dashes, Qt::FlatCap, Qt::MiterJoin);
        p.strokePath(outline(area.adjusted(half, half, -half, -half), circle), pen);
    }
}

void Canvas::paintLine(QPainter& p, const Control& c, const Mapping& m) {
    if (c.BorderStyle() == 0 || c.BorderWidth <= 0) return;
    if (!applyDrawMode(p, c.DrawMode)) return;
    p.setPen(QPen(qcolour(c.BorderColor), m.pen(c.BorderWidth), dashStyle(c.BorderStyle()),
                  Qt::FlatCap));
    p.drawLine(m.point(c.X1, c.Y1), m.point(c.X2, c.Y2));
}

void Canvas::paintListBox(QPainter& p, const Control& c, const Mapping& m) {
    QRect r = m.rect(c);
    if (r.isEmpty()) return;
    p.fillRect(r, qcolour(c.BackColor));
    const int frame = m.pen(1);
    drawFrame(p, r, kFrame, frame);
    QRect inner = r.adjusted(frame, frame, -frame, -frame);
    if (inner.isEmpty() || c.items.empty()) return;

    const int rowHeight = listRowHeight(c, m);
    const int first = listTopRow(c, inner, rowHeight);
    p.setClipRect(inner);
    p.setFont(fontFor(c, *p.device(), m));
    const int items = static_cast<int>(c.items.size());
    for (int i = first; i < items; ++i) {
        QRect row(inner.left(), inner.top() + (i - first) * rowHeight, inner.width(), rowHeight);
        if (row.top() > inner.bottom()) break;
        if (i == c.ListIndex) {
            p.fillRect(row, kHighlight);
            p.setPen(kHighlightText);
        } else {
            p.setPen(qcolour(c.ForeColor));
        }
        p.drawText(row.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(c.items[static_cast<size_t>(i)]));
    }
}

Control* Canvas::controlAt(const QPoint& pos, int* item) const {
    if (item != nullptr) *item = -1;
    Control* surface = picbox();
    if (surface == nullptr) return nullptr;
    const Mapping m = mapping();
    const auto& order = controls_.stacking();

    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Control* c = *it;
        if (!c->Visible || c->kind() != ControlKind::ListBox) continue;
        QRect r = m.rect(*c);
        if (!r.contains(pos)) continue;
        const int frame = m.pen(1);
        QRect inner = r.adjusted(frame, frame, -frame, -frame);
        if (item != nullptr && inner.contains(pos) && !c->items.empty()) {
            const int rowHeight = listRowHeight(*c, m);
            int row = listTopRow(*c, inner, rowHeight) + (pos.y() - inner.top()) / rowHeight;
            if (row < static_cast<int>(c->items.size())) *item = row;
        }
        return c;
    }

    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Control* c = *it;
        if (!c->Visible) continue;
        switch (c->kind()) {
            case ControlKind::Label:
            case ControlKind::Image:
            case ControlKind::Shape:
                if (m.rect(*c).contains(pos)) return c;
                break;
            default:
                break;
        }
    }
    return surface;
}

void Canvas::keyPressEvent(QKeyEvent* event) {
    const int code = windowsKeyCode(event->key());
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const int shift = shiftState(event->modifiers()) | ownShiftBit(code);
    if (onKeyDown) onKeyDown(code, shift);
    if (onAfterEvent) onAfterEvent();
}

void Canvas::closeEvent(QCloseEvent* event) {
    if (onClose && !onClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    int item = -1;
    Control* target = controlAt(event->position().toPoint(), &item);
    if (target == nullptr) return;
    if (onClick) onClick(*target, item);
    if (onAfterEvent) onAfterEvent();
}

bool Canvas::focusNextPrevChild(bool /*next*/) {
    return false;
}

}  // namespace plat
