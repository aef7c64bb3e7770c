#include "platform/canvas.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace plat {

namespace {

// Enough for every card face and sign of the table at full-screen size, so
// that a hand being dealt never goes back to the disk.
constexpr int kPictureCacheKilobytes = 64 * 1024;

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
void drawFrame(QPainter& p, const QRect& r, const QColor& colour) {
    if (r.isEmpty()) return;
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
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
    : QWidget(parent), controls_(controls), pictures_(kPictureCacheKilobytes) {
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted from the backbuffer.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The game's Refresh must show the table before it returns, even when the
    // caller goes on to hold the thread through an animation.
    controls_.onRefresh = [this] { repaint(); };
}

Canvas::~Canvas() {
    controls_.onRefresh = nullptr;
}

bool Canvas::saveScreenshot(const QString& path) {
    return grab().save(path, "PNG");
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

QImage Canvas::picture(const std::string& path) {
    if (path.empty()) return {};
    QString file = QString::fromStdString(path);
    QFileInfo info(file);
    if (!info.isFile()) return {};
    QDateTime modified = info.lastModified();
    if (CachedPicture* hit = pictures_.object(file); hit != nullptr && hit->modified == modified) {
        return hit->image;
    }
    // An unreadable file is cached too (as a null image) so that it is not
    // read again on every paint.
    QImage image(file);
    if (!image.isNull()) {
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    }
    int kilobytes = static_cast<int>(std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    pictures_.insert(file, new CachedPicture{modified, image}, kilobytes);
    return image;
}

void Canvas::paintEvent(QPaintEvent* /*event*/) {
    // Raster operations are only honoured by the raster engine, so the table
    // is drawn on an image of our own and then copied to the window.
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (pixels.isEmpty()) return;
    if (backbuffer_.size() != pixels) backbuffer_ = QImage(pixels, QImage::Format_RGB32);
    if (backbuffer_.isNull()) return;
    backbuffer_.setDevicePixelRatio(dpr);
    backbuffer_.setDotsPerMeterX(qRound(logicalDpiX() / kMetresPerInch));
    backbuffer_.setDotsPerMeterY(qRound(logicalDpiY() / kMetresPerInch));
    {
        QPainter p(&backbuffer_);
        paintModel(p, mapping());
    }
    QPainter window(this);
    window.drawImage(QPoint(0, 0), backbuffer_);
}

void Canvas::paintModel(QPainter& p, const Mapping& m) {
    const Control* surface = picbox();
    p.fillRect(rect(), surface != nullptr ? qcolour(surface->BackColor) : QColor(Qt::black));
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const Control* c : controls_.stacking()) {
        if (!c->Visible) continue;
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
        if (!c->Visible || c->kind() != ControlKind::ListBox) continue;
        p.save();
        paintListBox(p, *c, m);
        p.restore();
    }
}

void Canvas::paintLabel(QPainter& p, const Control& c, const Mapping& m) {
    QRect r = m.rect(c);
    if (r.isEmpty()) return;
    if (c.BackStyle == 1) p.fillRect(r, qcolour(c.BackColor));
    QRect textRect = r;
    if (c.BorderStyle() == 1) {
        drawFrame(p, r, kFrame);
        textRect = r.adjusted(1, 1, -1, -1);
    }
    if (c.Caption().empty()) return;
    QString text = QString::fromStdString(c.Caption());
    // A line ends at CR LF, LF or a lone CR, as labels show their captions.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    int flags = Qt::AlignTop | Qt::TextIncludeTrailingSpaces;
    flags |= c.Alignment == 1   ? Qt::AlignRight
             : c.Alignment == 2 ? Qt::AlignHCenter
                                : Qt::AlignLeft;
    // A self-sizing label was fitted by measurement at 96 dpi; hinting at
    // another scale may need a pixel more, which must not cut off a letter.
    flags |= c.AutoSize() ? Qt::TextDontClip : Qt::TextWordWrap;
    p.setFont(fontFor(c, *p.device(), m));
    p.setPen(qcolour(c.ForeColor));
    p.drawText(textRect, flags, text);
}

void Canvas::paintImage(QPainter& p, const Control& c, const Mapping& m) {
    QRect r = m.rect(c);
    QImage image = picture(c.Picture);
    if (!image.isNull() && !r.isEmpty()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(r, image);
    }
    if (c.BorderStyle() == 1) drawFrame(p, r, kFrame);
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
    const bool rasterOp = c.DrawMode != 13;
    p.setRenderHint(QPainter::Antialiasing, circle && !rasterOp);

    QPainterPath outer = outline(area, circle);
    if (c.BackStyle == 1) p.fillPath(outer, qcolour(c.BackColor));

    const bool border = c.BorderStyle() != 0 && c.BorderWidth > 0;
    const double inset =
        border ? std::min<double>(c.BorderWidth, std::min(area.width(), area.height()) / 2) : 0;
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
    p.setPen(QPen(qcolour(c.BorderColor), c.BorderWidth, dashStyle(c.BorderStyle()), Qt::FlatCap));
    p.drawLine(m.point(c.X1, c.Y1), m.point(c.X2, c.Y2));
}

void Canvas::paintListBox(QPainter& p, const Control& c, const Mapping& m) {
    QRect r = m.rect(c);
    if (r.isEmpty()) return;
    p.fillRect(r, qcolour(c.BackColor));
    drawFrame(p, r, kFrame);
    QRect inner = r.adjusted(1, 1, -1, -1);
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
        QRect inner = r.adjusted(1, 1, -1, -1);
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
