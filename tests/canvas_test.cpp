/*
 * Exercises Canvas, the widget that paints a ControlCollection of controls measured in twips and
 * turns mouse and key events into game callbacks. The fixture adds the picture box as the first
 * control, sizes it at 9600 by 7200 twips and shows it on a 640 by 480 canvas, so one pixel is 15
 * twips. Tests add controls by pixel position, grab the widget into an RGB32 image and compare
 * pixels by their "#rrggbb" names. Later sections hook onClick, onKeyDown and onAfterEvent to
 * check input, use event filters to count and record paint events, and call showChanges() to check
 * that only changed areas are repainted.
 */
#include "platform/window/canvas.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <QTest>

#include "platform/qt_services.h"

namespace plat {
namespace {

// The picture box's ground colour in every test unless a test replaces it.
constexpr Colour kGround = rgb(0, 96, 0);
constexpr Colour kRed = rgb(255, 0, 0);
constexpr Colour kBlue = rgb(0, 0, 255);
constexpr Colour kYellow = rgb(255, 255, 0);
constexpr Colour kWhite = rgb(255, 255, 255);
constexpr Colour kBlack = rgb(0, 0, 0);

// Colours compare as "#rrggbb" so that a failure shows which colour was painted.
std::string name(Colour c) {
    // Colour keeps red in the low byte, then green, then blue, so the bytes are unpacked before
    // naming. resolveColour first turns a system colour such as systemColour(15) into plain RGB.
    Colour v = resolveColour(c);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF).name().toStdString();
}

std::string at(const QImage& image, int x, int y) {
    // QColor built from a QRgb ignores its alpha, so an opaque pixel names the same way name()
    // does.
    return QColor(image.pixel(x, y)).name().toStdString();
}

// The bounding box of the pixels in `area` that are not `ground`.
QRect inkIn(const QImage& image, const QRect& area, Colour ground) {
    // The ground goes through its name to a QRgb with full alpha, the form pixel() returns for the
    // RGB32 shots.
    const QRgb g = QColor(QString::fromStdString(name(ground))).rgb();
    QRect ink;
    // Clipped to the image so a box reaching past the widget reads no pixel outside it; with no
    // differing pixel the result stays a null, empty QRect.
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            // Uniting one-pixel rectangles grows the box to the smallest rectangle holding every
            // pixel that is not ground.
            if (image.pixel(x, y) != g) ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

QImage solidPicture(int w, int h, Qt::GlobalColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A 2x1 GIF whose left pixel is transparent and right pixel red. Qt reads GIF
// but cannot write it, so the bytes are spelled out.
QByteArray transparentRedGif() {
    // clang-format off
    const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,  // screen, 2-colour table
        0x00, 0x00, 0x00, 0xFF, 0x00, 0x00,                    // black, red
        0x21, 0xF9, 4, 0x01, 0, 0, 0, 0,                       // index 0 transparent
        0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,                       // image 2x1
        2, 2, 0x44, 0x0A, 0,                                   // LZW: clear, 0, 1, end
        0x3B};
    // clang-format on
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A 640x480 canvas over a 9600x7200-twip table: 15 twips a pixel, so that
// controls can be placed in pixels.
class CanvasTest : public ::testing::Test {
protected:
    // measurer is declared before controls, so it is built first and can be handed to the
    // collection. canvas is declared after controls, so it is destroyed before the collection it
    // paints.
    CanvasTest() : controls(measurer) {
        // The picture box is the first control added; its BackColor is the ground, and its size in
        // twips sets the scale of the table (see ANewScaleRepaintsTheWholeTable).
        picbox = &controls.add(ControlKind::PictureBox, "picbox");
        picbox->Width = 9600;
        picbox->Height = 7200;
        picbox->BackColor = kGround;
        canvas = std::make_unique<Canvas>(controls);
        // 9600 / 640 = 7200 / 480 = 15 twips a pixel.
        canvas->resize(640, 480);
    }

    // Takes pixels and stores twips, so an x of 100 becomes a Left of 1500.
    Control& add(ControlKind kind, int x, int y, int w, int h, const std::string& id = "c") {
        Control& c = controls.add(kind, id);
        c.Left = static_cast<float>(x * 15);
        c.Top = static_cast<float>(y * 15);
        c.Width = static_cast<float>(w * 15);
        c.Height = static_cast<float>(h * 15);
        return c;
    }

    Control& opaqueLabel(int x, int y, int w, int h, Colour back) {
        Control& c = add(ControlKind::Label, x, y, w, h);
        // BackStyle 1 paints BackColor; 0 leaves the ground showing (see LabelGroundAndFrame).
        c.BackStyle = 1;
        c.BackColor = back;
        return c;
    }

    // A red line across, from x1 to x2 at the height y, in pixels.
    Control& redLine(int x1, int x2, int y, int width) {
        // A line's box stays empty; its ends are given by X1, Y1, X2 and Y2 in twips.
        Control& c = add(ControlKind::Line, 0, 0, 0, 0);
        c.setBorderStyle(1);
        c.BorderColor = kRed;
        c.BorderWidth = width;
        c.X1 = static_cast<float>(x1 * 15);
        c.X2 = static_cast<float>(x2 * 15);
        c.Y1 = c.Y2 = static_cast<float>(y * 15);
        return c;
    }

    Control& filledShape(int x, int y, int w, int h, Colour fill) {
        Control& c = add(ControlKind::Shape, x, y, w, h);
        // No back colour, and FillStyle 0 fills solid with FillColor.
        c.BackStyle = 0;
        c.FillStyle = 0;
        c.FillColor = fill;
        return c;
    }

    Control& captionLabel(int x, int y, int w, int h, const std::string& caption, float size) {
        Control& c = add(ControlKind::Label, x, y, w, h);
        c.BackStyle = 0;
        c.ForeColor = kWhite;
        c.setFontName("Arial");
        c.setFontSize(size);
        c.setFontBold(true);
        c.setCaption(caption);
        return c;
    }

    std::string picturePath(const QString& file, const QImage& image) {
        QString path = dir.filePath(file);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions
        // returning void; a failed save is reported and the path is still returned.
        EXPECT_TRUE(image.save(path));
        return path.toStdString();
    }

    // Converted to RGB32 so every pixel read through at() has the same format whatever the grab
    // produced.
    QImage shot() { return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    struct Click {
        int count = 0;
        Control* control = nullptr;
        // -2 means onClick never ran, which tells it apart from the -1 that onClick passes when no
        // list row was hit.
        int item = -2;
    };

    Click clickAt(QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
        Click click;
        // The callback captures the local `click` by reference, so it is cleared again before
        // returning; if it stayed set, a later event would write to a destroyed object.
        canvas->onClick = [&](Control& c, int item) {
            ++click.count;
            click.control = &c;
            click.item = item;
        };
        // Only a press is sent, so the click must be reported on the press; local and global
        // positions are both given.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), canvas->mapToGlobal(QPointF(pos)),
                          button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas.get(), &press);
        canvas->onClick = nullptr;
        return click;
    }

    QtTextMeasurer measurer;
    ControlCollection controls;
    Control* picbox = nullptr;
    std::unique_ptr<Canvas> canvas;
    // Pictures written by tests go here and are removed with the fixture.
    QTemporaryDir dir;
};

// ---- The ground and the mapping of twips to pixels ----

TEST_F(CanvasTest, FillsTheWidgetWithThePictureBoxColour) {
    QImage image = shot();
    EXPECT_EQ(at(image, 0, 0), name(kGround));
    EXPECT_EQ(at(image, 639, 479), name(kGround));

    // System colour 15 is expected to resolve to 240, 240, 240.
    picbox->BackColor = systemColour(15);
    EXPECT_EQ(at(shot(), 320, 240), name(rgb(240, 240, 240)));
}

TEST_F(CanvasTest, ModelIsStretchedToTheWidgetSize) {
    opaqueLabel(100, 100, 100, 50, kRed);
    // Doubling both sides stretches the 100x50 label at (100,100) to columns 200..399 and rows
    // 200..299.
    canvas->resize(1280, 960);
    QImage image = shot();
    EXPECT_EQ(at(image, 199, 250), name(kGround));
    EXPECT_EQ(at(image, 200, 250), name(kRed));
    EXPECT_EQ(at(image, 399, 250), name(kRed));
    EXPECT_EQ(at(image, 400, 250), name(kGround));
    EXPECT_EQ(at(image, 300, 199), name(kGround));
    EXPECT_EQ(at(image, 300, 299), name(kRed));
    EXPECT_EQ(at(image, 300, 300), name(kGround));

    // Each direction is scaled on its own.
    canvas->resize(1280, 480);
    image = shot();
    // Only x doubles now: the label spans columns 200..399 but rows 100..149.
    EXPECT_EQ(at(image, 200, 100), name(kRed));
    EXPECT_EQ(at(image, 399, 149), name(kRed));
    EXPECT_EQ(at(image, 400, 149), name(kGround));
    EXPECT_EQ(at(image, 300, 150), name(kGround));
}

// ---- Labels ----

TEST_F(CanvasTest, LabelGroundAndFrame) {
    struct Case {
        int backStyle;
        int borderStyle;
        Colour edge;
        Colour inside;
    };
    // Each case hides its label at the end, since earlier labels stay in the collection and would
    // otherwise cover the next one.
    const Case cases[] = {
        {1, 0, kRed, kRed},
        {1, 1, kBlack, kRed},
        {0, 0, kGround, kGround},
        {0, 1, kBlack, kGround},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("BackStyle " + std::to_string(k.backStyle) + ", BorderStyle " +
                     std::to_string(k.borderStyle));
        Control& label = opaqueLabel(100, 100, 100, 50, kRed);
        label.BackStyle = k.backStyle;
        label.setBorderStyle(k.borderStyle);
        QImage image = shot();
        // A BorderStyle 1 frame is the outermost one-pixel ring of the 100x50 box, in black;
        // inside it the back colour or the ground shows.
        EXPECT_EQ(at(image, 100, 120), name(k.edge));
        EXPECT_EQ(at(image, 199, 120), name(k.edge));
        EXPECT_EQ(at(image, 150, 100), name(k.edge));
        EXPECT_EQ(at(image, 150, 149), name(k.edge));
        EXPECT_EQ(at(image, 101, 101), name(k.inside));
        EXPECT_EQ(at(image, 99, 120), name(kGround));
        EXPECT_EQ(at(image, 150, 150), name(kGround));
        label.Visible = false;
    }
}

TEST_F(CanvasTest, CaptionIsPlacedByItsAlignmentAtTheTop) {
    struct Case {
        int alignment;
        const char* what;
    };
    const Case cases[] = {{0, "left"}, {1, "right"}, {2, "centre"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // An 18-point caption in a 400x100 box must start within 12 pixels of the top and be under
        // 40 high: a single line at the top.
        Control& label = captionLabel(100, 100, 400, 100, "HH", 18);
        label.Alignment = k.alignment;
        const QRect box(100, 100, 400, 100);
        QImage image = shot();
        QRect ink = inkIn(image, box, kGround);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_LT(ink.top(), box.top() + 12);
        EXPECT_LT(ink.height(), 40);
        // Alignment 0 is left, 1 right and 2 centre. The ink keeps within 6 pixels of the chosen
        // side and off the other half, or within 3 pixels of the box's centre.
        switch (k.alignment) {
            case 0:
                EXPECT_LT(ink.left(), box.left() + 6);
                EXPECT_LT(ink.right(), box.center().x());
                break;
            case 1:
                EXPECT_GT(ink.right(), box.right() - 6);
                EXPECT_GT(ink.left(), box.center().x());
                break;
            default:
                EXPECT_NEAR(ink.center().x(), box.center().x(), 3);
                break;
        }
        // The stems of the letters are solid ForeColor.
        bool foreColour = false;
        for (int x = ink.left(); x <= ink.right(); ++x) {
            foreColour = foreColour || at(image, x, ink.center().y()) == name(kWhite);
        }
        EXPECT_TRUE(foreColour);
        label.Visible = false;
    }
}

// A self-sizing label was fitted by the text measurer; the painted caption
// must be the size it measured, at the widget's scale, whatever the DPI.
TEST_F(CanvasTest, CaptionIsDrawnAtTheMeasuredSizeScaledWithTheModel) {
    Control& label = captionLabel(20, 20, 0, 0, "HHHHHHHH", 18);
    // AutoSize takes the label's width from the text measurer; the painted ink must then be within
    // 90% to 102% of that width at each widget scale.
    label.setAutoSize(true);
    ASSERT_GT(label.Width, 0);
    for (int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        canvas->resize(640 * scale, 480 * scale);
        // Twips to pixels at 15 a pixel, times the widget scale: a label of 1500 twips expects 100
        // pixels at scale 1 and 200 at scale 2.
        const double expected = label.Width / 15.0 * scale;
        QRect ink = inkIn(shot(), QRect(0, 0, 640 * scale, 480 * scale), kGround);
        EXPECT_GT(ink.width(), expected * 0.9);
        EXPECT_LT(ink.width(), expected * 1.02);
        EXPECT_LT(ink.height(), label.Height / 15.0 * scale);
    }
}

TEST_F(CanvasTest, CaptionWrapsWithinItsWidthAndSplitsOnNewlines) {
    auto inkOf = [&](const std::string& caption, int width, bool autoSize) {
        Control& label = captionLabel(50, 50, width, 300, caption, 12);
        label.setAutoSize(autoSize);
        QRect ink = inkIn(shot(), QRect(0, 0, 640, 480), kGround);
        label.Visible = false;
        return ink;
    };
    // One line in a wide box gives the reference height and width.
    const QRect line = inkOf("HHH", 500, false);
    ASSERT_FALSE(line.isEmpty());

    // In a 60-pixel box the three words must take more than two lines' height and end by x 110,
    // the box's right edge.
    const QRect wrapped = inkOf("HHH HHH HHH", 60, false);
    EXPECT_GT(wrapped.height(), 2 * line.height());
    EXPECT_LE(wrapped.right(), 50 + 60);

    // The carriage return of a Windows line end leaves no mark.
    const QRect twoLines = inkOf("HHH\nHHH", 500, false);
    // A newline starts a second line of the same width, so the height passes one and a half lines.
    EXPECT_GT(twoLines.height(), line.height() * 3 / 2);
    EXPECT_EQ(twoLines.width(), line.width());
    EXPECT_EQ(inkOf("HHH\r\nHHH", 500, false), twoLines);
}

// ---- Stacking and visibility ----

TEST_F(CanvasTest, ControlBroughtToTheFrontCoversTheOther) {
    Control& first = opaqueLabel(100, 100, 100, 100, kRed);
    Control& second = opaqueLabel(150, 150, 100, 100, kBlue);
    // Added in design order, the first is on top.
    EXPECT_EQ(at(shot(), 175, 175), name(kRed));

    // ZOrder(0) brings a control to the front and ZOrder(1) sends it to the back.
    second.ZOrder(0);
    QImage image = shot();
    EXPECT_EQ(at(image, 175, 175), name(kBlue));
    EXPECT_EQ(at(image, 125, 125), name(kRed));

    second.ZOrder(1);
    EXPECT_EQ(at(shot(), 175, 175), name(kRed));

    // A hidden control neither paints nor covers what is behind it.
    first.Visible = false;
    EXPECT_EQ(at(shot(), 175, 175), name(kBlue));
}

TEST_F(CanvasTest, ListBoxStaysInFrontOfControlsBroughtForward) {
    Control& list = add(ControlKind::ListBox, 100, 100, 100, 100, "list");
    list.BackColor = kWhite;
    Control& image = add(ControlKind::Image, 150, 150, 100, 100, "image");
    image.Picture = picturePath("red.png", solidPicture(4, 4, Qt::red));
    Control& label = opaqueLabel(150, 150, 100, 100, kBlue);
    // The image and then the label are brought to the front, yet the list still covers (175,175).
    // At (225,225), outside the list, the label, brought forward last, shows over the image.
    image.ZOrder(0);
    label.ZOrder(0);
    QImage shown = shot();
    EXPECT_EQ(at(shown, 175, 175), name(kWhite));
    EXPECT_EQ(at(shown, 225, 225), name(kBlue));
}

TEST_F(CanvasTest, HiddenControlsAreNotDrawn) {
    const std::string red = picturePath("red.png", solidPicture(4, 4, Qt::red));
    struct Case {
        const char* kind;
        std::function<Control&()> make;
    };
    const Case cases[] = {
        {"label", [&]() -> Control& { return opaqueLabel(100, 100, 100, 100, kRed); }},
        {"shape", [&]() -> Control& { return filledShape(100, 100, 100, 100, kRed); }},
        {"image",
         [&]() -> Control& {
             Control& c = add(ControlKind::Image, 100, 100, 100, 100);
             c.Picture = red;
             return c;
         }},
        {"list box",
         [&]() -> Control& {
             Control& c = add(ControlKind::ListBox, 100, 100, 100, 100);
             c.BackColor = kRed;
             return c;
         }},
        {"line", [&]() -> Control& { return redLine(100, 200, 150, 5); }},
    };
    // Each control is hidden after its check, so the next case starts from bare ground at
    // (150,150).
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        Control& c = k.make();
        EXPECT_EQ(at(shot(), 150, 150), name(kRed));
        c.Visible = false;
        EXPECT_EQ(at(shot(), 150, 150), name(kGround));
    }
}

// ---- Images ----

TEST_F(CanvasTest, PictureIsStretchedToFillItsBox) {
    QImage quarters(2, 2, QImage::Format_RGB32);
    quarters.setPixel(0, 0, qRgb(255, 0, 0));
    quarters.setPixel(1, 0, qRgb(0, 0, 255));
    quarters.setPixel(0, 1, qRgb(255, 255, 0));
    quarters.setPixel(1, 1, qRgb(255, 255, 255));
    // A 2x2 picture stretched into 300x60 pixels puts one source pixel in each quarter, checked at
    // the four corners; the pixels just outside show the picture does not spill past its box.
    Control& image = add(ControlKind::Image, 100, 100, 300, 60);
    image.Picture = picturePath("quarters.png", quarters);

    QImage shown = shot();
    EXPECT_EQ(at(shown, 100, 100), name(kRed));
    EXPECT_EQ(at(shown, 399, 100), name(kBlue));
    EXPECT_EQ(at(shown, 100, 159), name(kYellow));
    EXPECT_EQ(at(shown, 399, 159), name(kWhite));
    EXPECT_EQ(at(shown, 99, 100), name(kGround));
    EXPECT_EQ(at(shown, 400, 100), name(kGround));
    EXPECT_EQ(at(shown, 100, 160), name(kGround));

    // With a border, the picture's outermost pixels are framed in black.
    image.setBorderStyle(1);
    shown = shot();
    EXPECT_EQ(at(shown, 100, 130), name(kBlack));
    EXPECT_EQ(at(shown, 399, 130), name(kBlack));
    EXPECT_EQ(at(shown, 101, 101), name(kRed));
}

TEST_F(CanvasTest, TransparentGifShowsWhatIsBehind) {
    QString path = dir.filePath("half.gif");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(transparentRedGif());
    file.close();
    // Checked first, so a failure here means Qt read the GIF without transparency, not that the
    // canvas painted it wrong.
    ASSERT_TRUE(QImage(path).hasAlphaChannel());

    opaqueLabel(100, 100, 200, 100, kBlue);
    Control& image = add(ControlKind::Image, 100, 100, 200, 100);
    image.Picture = path.toStdString();
    // The image is brought in front of the blue label; its transparent left half lets the label
    // show through.
    image.ZOrder(0);
    QImage shown = shot();
    EXPECT_EQ(at(shown, 110, 150), name(kBlue));
    EXPECT_EQ(at(shown, 290, 150), name(kRed));
}

TEST_F(CanvasTest, PictureThatCannotBeReadDrawsNothing) {
    QString garbage = dir.filePath("garbage.png");
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    file.close();

    // An empty path, a missing file, a file that is not a picture and a folder all draw nothing.
    for (const std::string& path : {std::string(), dir.filePath("missing.png").toStdString(),
                                    garbage.toStdString(), dir.path().toStdString()}) {
        SCOPED_TRACE(path);
        Control& image = add(ControlKind::Image, 100, 100, 100, 100);
        image.Picture = path;
        EXPECT_EQ(at(shot(), 150, 150), name(kGround));
        image.Visible = false;
    }
}

// Painting never asks the disk whether a picture changed: the file is read
// again when the game loads it again.
TEST_F(CanvasTest, PictureIsReadAgainOnlyWhenLoadedAgain) {
    Control& image = add(ControlKind::Image, 100, 100, 100, 100);
    // Set directly first, as a picture put back after a help page is.
    image.Picture = picturePath("card.png", solidPicture(4, 4, Qt::red));
    EXPECT_EQ(at(shot(), 150, 150), name(kRed));

    // The same path is rewritten blue and its modification time set a minute ahead, so painting
    // that checked the disk would see a change.
    picturePath("card.png", solidPicture(4, 4, Qt::blue));
    QFile file(QString::fromStdString(image.Picture));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                 QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(at(shot(), 150, 150), name(kRed)) << "the file was read while painting";

    // Loading the path again reads the file again.
    image.LoadPicture(image.Picture);
    EXPECT_EQ(at(shot(), 150, 150), name(kBlue));
}

// Pictures are kept at the size they are shown; a box of another size gets
// its own.
TEST_F(CanvasTest, PictureFollowsItsBoxToAnotherSize) {
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixel(0, 0, qRgb(255, 0, 0));
    halves.setPixel(1, 0, qRgb(0, 0, 255));
    Control& image = add(ControlKind::Image, 100, 100, 100, 50);
    image.LoadPicture(picturePath("halves.png", halves));
    EXPECT_EQ(at(shot(), 199, 120), name(kBlue));

    // At 300 pixels wide, the left source pixel spans columns 100..249 and the right one 250..399.
    image.Width = 300 * 15;
    QImage shown = shot();
    EXPECT_EQ(at(shown, 150, 120), name(kRed));
    EXPECT_EQ(at(shown, 399, 120), name(kBlue));
    EXPECT_EQ(at(shown, 400, 120), name(kGround));

    // The same picture at two sizes at once.
    Control& small = add(ControlKind::Image, 100, 300, 20, 10);
    // A second control on the same path at 20x10 must not disturb the first control's 300-pixel
    // copy.
    small.Picture = image.Picture;
    shown = shot();
    EXPECT_EQ(at(shown, 119, 305), name(kBlue));
    EXPECT_EQ(at(shown, 399, 120), name(kBlue));
}

// ---- Shapes and lines ----

TEST_F(CanvasTest, DrawModeCombinesTheFillWithWhatIsBelow) {
    const Colour ground = rgb(0x5A, 0x0F, 0xC3);
    const Colour fill = rgb(0x3C, 0xA5, 0x0F);
    picbox->BackColor = ground;
    struct Case {
        int drawMode;
        std::function<Colour(Colour s, Colour d)> result;
    };
    // Each result is a bitwise function of the source s (the fill) and the destination d (the
    // ground below): 1 gives black, 16 white, 13 the fill itself and 7 their XOR.
    const Case cases[] = {
        {1, [](Colour, Colour) { return 0; }},
        {2, [](Colour s, Colour d) { return ~(s | d); }},
        {3, [](Colour s, Colour d) { return ~s & d; }},
        {4, [](Colour s, Colour) { return ~s; }},
        {5, [](Colour s, Colour d) { return s & ~d; }},
        {6, [](Colour, Colour d) { return ~d; }},
        {7, [](Colour s, Colour d) { return s ^ d; }},
        {8, [](Colour s, Colour d) { return ~(s & d); }},
        {9, [](Colour s, Colour d) { return s & d; }},
        {10, [](Colour s, Colour d) { return ~(s ^ d); }},
        {11, [](Colour, Colour d) { return d; }},
        {12, [](Colour s, Colour d) { return ~s | d; }},
        {13, [](Colour s, Colour) { return s; }},
        {14, [](Colour s, Colour d) { return s | ~d; }},
        {15, [](Colour s, Colour d) { return s | d; }},
        {16, [](Colour, Colour) { return 0xFFFFFF; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("DrawMode " + std::to_string(k.drawMode));
        Control& shape = filledShape(100, 100, 100, 100, fill);
        shape.DrawMode = k.drawMode;
        // ~ also sets the unused top byte, so the expected value is masked to 24 bits before
        // naming.
        EXPECT_EQ(at(shot(), 150, 150), name(k.result(fill, ground) & 0xFFFFFF));
        shape.Visible = false;
    }
}

// Under a raster operation a pixel hit by both the fill and the border would
// be combined twice; each must be hit once.
TEST_F(CanvasTest, XorShapeCombinesEachPixelOnce) {
    const Colour fill = rgb(0x3C, 0xA5, 0x0F);
    const Colour border = rgb(0x81, 0x18, 0x7E);
    // At (150,101) the 4-pixel border lies over the ground, and at (150,105), just inside the
    // border, only the fill does; each must be XORed with the ground exactly once.
    for (int shapeStyle : {ShapeRectangle, ShapeCircle}) {
        SCOPED_TRACE("Shape " + std::to_string(shapeStyle));
        Control& shape = filledShape(100, 100, 100, 100, fill);
        shape.Shape = shapeStyle;
        shape.DrawMode = 7;
        shape.setBorderStyle(1);
        shape.BorderWidth = 4;
        shape.BorderColor = border;
        QImage image = shot();
        EXPECT_EQ(at(image, 150, 150), name(fill ^ kGround));
        EXPECT_EQ(at(image, 150, 101), name(border ^ kGround));
        EXPECT_EQ(at(image, 150, 105), name(fill ^ kGround));
        shape.Visible = false;
    }
}

TEST_F(CanvasTest, ShapeGroundFillAndBorder) {
    Control& shape = add(ControlKind::Shape, 100, 100, 100, 100);
    shape.BackStyle = 1;
    shape.BackColor = kYellow;
    shape.FillStyle = 1;
    shape.setBorderStyle(1);
    // The 3-pixel border is drawn inside the 100-pixel box, in columns 100..102 and ending at 199,
    // and FillStyle 1 leaves BackColor showing through.
    shape.BorderWidth = 3;
    shape.BorderColor = kBlue;
    QImage image = shot();
    EXPECT_EQ(at(image, 150, 150), name(kYellow));
    EXPECT_EQ(at(image, 100, 150), name(kBlue));
    EXPECT_EQ(at(image, 102, 150), name(kBlue));
    EXPECT_EQ(at(image, 103, 150), name(kYellow));
    EXPECT_EQ(at(image, 199, 150), name(kBlue));
    EXPECT_EQ(at(image, 200, 150), name(kGround));

    // FillStyle 0 fills solid, and with no border the fill reaches the box's edge pixel.
    shape.FillStyle = 0;
    shape.FillColor = kRed;
    shape.BackStyle = 0;
    shape.setBorderStyle(0);
    image = shot();
    EXPECT_EQ(at(image, 150, 150), name(kRed));
    EXPECT_EQ(at(image, 100, 150), name(kRed));
}

TEST_F(CanvasTest, CircleIsCentredInItsBox) {
    // A circle in a 200x100 box takes the shorter side, 100, as its diameter and is centred at
    // (200,150): 40 pixels either side is inside, 60 is outside, and near the box's corner is
    // ground.
    Control& shape = filledShape(100, 100, 200, 100, kRed);
    shape.Shape = ShapeCircle;
    QImage image = shot();
    EXPECT_EQ(at(image, 200, 150), name(kRed));
    EXPECT_EQ(at(image, 160, 150), name(kRed));
    EXPECT_EQ(at(image, 240, 150), name(kRed));
    EXPECT_EQ(at(image, 200, 104), name(kRed));
    EXPECT_EQ(at(image, 140, 150), name(kGround));
    EXPECT_EQ(at(image, 260, 150), name(kGround));
    EXPECT_EQ(at(image, 152, 102), name(kGround));
}

TEST_F(CanvasTest, LineHasItsWidthAndFlatEnds) {
    // A 5-pixel pen centred on y 200 covers rows 198..202. The flat ends do not reach past the end
    // points, so columns 97 and 302 stay ground.
    redLine(100, 300, 200, 5);
    QImage image = shot();
    EXPECT_EQ(at(image, 200, 200), name(kRed));
    EXPECT_EQ(at(image, 200, 198), name(kRed));
    EXPECT_EQ(at(image, 200, 202), name(kRed));
    EXPECT_EQ(at(image, 200, 195), name(kGround));
    EXPECT_EQ(at(image, 200, 205), name(kGround));
    EXPECT_EQ(at(image, 101, 200), name(kRed));
    EXPECT_EQ(at(image, 298, 200), name(kRed));
    EXPECT_EQ(at(image, 97, 200), name(kGround));
    EXPECT_EQ(at(image, 302, 200), name(kGround));
}

// Where the table is drawn larger than 15 twips a pixel (a screen taller than
// 978 pixels), frames, borders and lines grow with it, to whole pixels.
TEST_F(CanvasTest, FramesBordersAndLinesGrowWithTheTable) {
    Control& label = opaqueLabel(100, 100, 100, 50, kYellow);
    label.setBorderStyle(1);
    Control& shape = add(ControlKind::Shape, 300, 100, 100, 100);
    shape.BackStyle = 1;
    shape.BackColor = kYellow;
    shape.setBorderStyle(1);
    shape.BorderWidth = 3;
    shape.BorderColor = kBlue;
    redLine(100, 300, 300, 5);
    // The run of `colour` down the column at x from y, in pixels of the picture.
    auto run = [](const QImage& image, int x, int y, Colour colour) {
        int n = 0;
        while (y + n < image.height() && at(image, x, y + n) == name(colour)) ++n;
        return n;
    };
    // Widths grow with the table and round half up to whole pixels. At 1.5 the 1-pixel frame gives
    // 2, the 3-pixel border 4.5 to 5 and the 5-pixel pen 7.5 to 8; at 2 they double.
    const struct {
        double scale;
        int frame;
        int border;
        int pen;
    } cases[] = {{1, 1, 3, 5}, {1.5, 2, 5, 8}, {2, 2, 6, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        canvas->resize(static_cast<int>(640 * c.scale), static_cast<int>(480 * c.scale));
        const QImage image = shot();
        auto px = [&](int pixels) { return static_cast<int>(pixels * c.scale); };
        EXPECT_EQ(run(image, px(150), px(100), kBlack), c.frame) << "the label's frame";
        EXPECT_EQ(run(image, px(350), px(100), kBlue), c.border) << "the shape's border";
        int top = px(300);
        while (at(image, px(200), top - 1) == name(kRed)) --top;
        EXPECT_EQ(run(image, px(200), top, kRed), c.pen) << "the line";
    }
}

// ---- List boxes ----

// The selected row is found in the picture and clicked: what is painted and
// what a click reports must agree, also when the list has scrolled.
TEST_F(CanvasTest, ListBoxHighlightsTheSelectedRowAndReportsTheRowClicked) {
    // Index 1 is near the top, and index 15 lies deep enough that the list must have scrolled to
    // show it.
    for (int selected : {1, 15}) {
        SCOPED_TRACE("ListIndex " + std::to_string(selected));
        Control& list = add(ControlKind::ListBox, 100, 100, 200, 150, "list");
        list.BackColor = kWhite;
        list.ForeColor = kBlack;
        list.setFontName("Arial");
        list.setFontSize(9.75f);
        for (int i = 0; i < 20; ++i) list.items.push_back("Item " + std::to_string(i));
        list.ListIndex = selected;

        QImage image = shot();
        // The list draws a black frame on its outermost pixels.
        EXPECT_EQ(at(image, 100, 100), name(kBlack));
        EXPECT_EQ(at(image, 299, 249), name(kBlack));
        // Down a column clear of the text, the highlight is one band.
        std::vector<int> band;
        // Column 290 is clear of the item texts, so every non-white pixel down it belongs to the
        // highlight, which must be one unbroken band.
        for (int y = 101; y < 249; ++y) {
            if (at(image, 290, y) != name(kWhite)) band.push_back(y);
        }
        ASSERT_FALSE(band.empty());
        const int top = band.front();
        const int bottom = band.back();
        EXPECT_EQ(bottom - top + 1, static_cast<int>(band.size()));
        // The band must not start at the first row pixel, so a row above it is shown; the next
        // check looks for that row's text.
        ASSERT_GT(top, 101);
        const int rowHeight = bottom - top + 1;
        const int middle = (top + bottom) / 2;
        // The text of the rows is drawn in ForeColor on the ground.
        EXPECT_FALSE(inkIn(image, QRect(101, 101, 60, top - 101), kWhite).isEmpty());

        Click click = clickAt({200, middle});
        EXPECT_EQ(click.count, 1);
        EXPECT_EQ(click.control, &list);
        EXPECT_EQ(click.item, selected);
        // One row height above the middle is the previous row, so the click maps rows with the
        // same height and scroll offset as the painting.
        EXPECT_EQ(clickAt({200, middle - rowHeight}).item, selected - 1);
        list.Visible = false;
    }
}

TEST_F(CanvasTest, ClickBelowTheLastItemOfAListReportsNoRow) {
    Control& list = add(ControlKind::ListBox, 100, 100, 200, 200, "list");
    list.items = {"Hit", "Stand"};
    // Two items fill only the top of a 200-pixel list; a click at y 290 is below both and reports
    // -1, while y 103 falls in row 0.
    Click click = clickAt({200, 290});
    EXPECT_EQ(click.count, 1);
    EXPECT_EQ(click.control, &list);
    EXPECT_EQ(click.item, -1);
    EXPECT_EQ(clickAt({200, 103}).item, 0);
    // The frame is the list's, but no row's.
    click = clickAt({200, 100});
    EXPECT_EQ(click.control, &list);
    EXPECT_EQ(click.item, -1);
}

// ---- Clicks ----

TEST_F(CanvasTest, ClickGoesToTheFrontmostVisibleControl) {
    Control& front = opaqueLabel(100, 100, 100, 100, kRed);
    Control& back = filledShape(150, 150, 100, 100, kBlue);
    Control& line = add(ControlKind::Line, 0, 0, 0, 0);
    line.setBorderStyle(1);
    line.X1 = 0;
    line.X2 = 640 * 15;
    line.Y1 = line.Y2 = 175 * 15;
    // The line crosses y 175 in front of everything, yet a click there still goes to the label:
    // lines take no clicks.
    line.ZOrder(0);

    EXPECT_EQ(clickAt({175, 175}).control, &front);
    EXPECT_EQ(clickAt({225, 225}).control, &back);
    back.ZOrder(0);
    EXPECT_EQ(clickAt({175, 175}).control, &back);
    back.Visible = false;
    EXPECT_EQ(clickAt({175, 175}).control, &front);

    // Added last, the list box is behind in design order but still takes the click, as list boxes
    // stay in front.
    Control& list = add(ControlKind::ListBox, 160, 160, 50, 50);
    EXPECT_EQ(clickAt({175, 175}).control, &list);
}

TEST_F(CanvasTest, ClickOnTheEmptyTableGoesToThePictureBox) {
    opaqueLabel(100, 100, 100, 100, kRed);
    Click click = clickAt({400, 400});
    EXPECT_EQ(click.count, 1);
    EXPECT_EQ(click.control, picbox);
    EXPECT_EQ(click.item, -1);
    // (200,150) is just right of the label's last column, 199, so it is bare table.
    EXPECT_EQ(clickAt({200, 150}).control, picbox);
}

TEST_F(CanvasTest, OnlyTheLeftButtonClicks) {
    int after = 0;
    canvas->onAfterEvent = [&] { ++after; };
    // A right click reaches neither onClick nor onAfterEvent.
    EXPECT_EQ(clickAt({10, 10}, Qt::RightButton).count, 0);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(clickAt({10, 10}).count, 1);
    EXPECT_EQ(after, 1);
}

// ---- Keys ----

TEST(KeyCodes, QtKeysMapToWindowsVirtualKeys) {
    struct Case {
        int qtKey;
        int code;
    };
    // Letters give their upper-case codes whether Qt reports the key or the lower-case character,
    // and F1..F24 run 112..135. Keys with no entry, F25 included, give 0.
    const Case cases[] = {
        {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},
        {Qt::Key_Escape, 27},
        {Qt::Key_Space, 32},
        {Qt::Key_Left, 37},
        {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},
        {Qt::Key_Down, 40},
        {Qt::Key_Tab, 9},
        {Qt::Key_Backtab, 9},
        {Qt::Key_Backspace, 8},
        {Qt::Key_Delete, 46},
        {Qt::Key_Insert, 45},
        {Qt::Key_Home, 36},
        {Qt::Key_End, 35},
        {Qt::Key_PageUp, 33},
        {Qt::Key_PageDown, 34},
        {Qt::Key_Shift, 16},
        {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18},
        {Qt::Key_A, 65},
        {Qt::Key_Z, 90},
        {'a', 65},
        {'z', 90},
        {Qt::Key_0, 48},
        {Qt::Key_9, 57},
        {Qt::Key_F1, 112},
        {Qt::Key_F12, 123},
        {Qt::Key_F24, 135},
        {Qt::Key_F25, 0},
        {Qt::Key_unknown, 0},
        {Qt::Key_VolumeUp, 0},
        {Qt::Key_Comma, 0},
        {0, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(windowsKeyCode(k.qtKey), k.code) << "Qt key 0x" << std::hex << k.qtKey;
    }
}

TEST(KeyCodes, ShiftStateAddsUpTheModifiers) {
    struct Case {
        Qt::KeyboardModifiers modifiers;
        int shift;
    };
    // Shift adds 1, Control 2 and Alt 4; keypad and Meta add nothing.
    const Case cases[] = {
        {Qt::NoModifier, 0},
        {Qt::ShiftModifier, 1},
        {Qt::ControlModifier, 2},
        {Qt::AltModifier, 4},
        {Qt::ShiftModifier | Qt::ControlModifier, 3},
        {Qt::ControlModifier | Qt::AltModifier, 6},
        {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 7},
        {Qt::KeypadModifier | Qt::MetaModifier, 0},
    };
    for (const Case& k : cases) EXPECT_EQ(shiftState(k.modifiers), k.shift) << k.modifiers.toInt();
}

TEST_F(CanvasTest, KeyPressesReachTheGame) {
    struct Case {
        const char* what;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        int code;
        int shift;
    };
    // A modifier key pressed alone reports its own bit even when the event's modifiers leave it
    // out, and does not count it twice when they include it: both Shift cases give 1. Backtab
    // arrives as Tab with Shift.
    const Case cases[] = {
        {"F1", Qt::Key_F1, Qt::NoModifier, false, 112, 0},
        {"Shift+F1", Qt::Key_F1, Qt::ShiftModifier, false, 112, 1},
        {"Ctrl+Alt+P", Qt::Key_P, Qt::ControlModifier | Qt::AltModifier, false, 80, 6},
        {"held A", Qt::Key_A, Qt::NoModifier, true, 65, 0},
        {"Shift alone", Qt::Key_Shift, Qt::NoModifier, false, 16, 1},
        {"Shift alone, reported", Qt::Key_Shift, Qt::ShiftModifier, false, 16, 1},
        {"Ctrl alone", Qt::Key_Control, Qt::NoModifier, false, 17, 2},
        {"Alt alone", Qt::Key_Alt, Qt::NoModifier, false, 18, 4},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, false, 9, 0},
        {"Shift+Tab", Qt::Key_Tab, Qt::ShiftModifier, false, 9, 1},
        {"Backtab", Qt::Key_Backtab, Qt::ShiftModifier, false, 9, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<std::pair<int, int>> keys;
        int after = 0;
        canvas->onKeyDown = [&](int code, int shift) { keys.emplace_back(code, shift); };
        // onAfterEvent must run once, after onKeyDown, so it already sees the key recorded.
        canvas->onAfterEvent = [&] {
            EXPECT_EQ(keys.size(), 1u) << "after the key, not before";
            ++after;
        };
        QKeyEvent press(QEvent::KeyPress, k.qtKey, k.modifiers, QString(), k.autoRepeat);
        QCoreApplication::sendEvent(canvas.get(), &press);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0], std::make_pair(k.code, k.shift));
        EXPECT_EQ(after, 1);
    }
}

TEST_F(CanvasTest, KeysWithoutACodeAreNotPassedOn) {
    int calls = 0;
    canvas->onKeyDown = [&](int, int) { ++calls; };
    canvas->onAfterEvent = [&] { ++calls; };
    // Volume Up has no code, so neither callback runs.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_VolumeUp, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas.get(), &press);
    EXPECT_EQ(calls, 0);
}

// Tab is a game key: it must not move the focus to another widget.
TEST_F(CanvasTest, TabIsAKeyNotAMoveToTheNextWidget) {
    QWidget window;
    // A real window with a second widget that takes focus gives Qt somewhere to move the focus to.
    QLineEdit other(&window);
    Canvas tabbed(controls, &window);
    tabbed.setGeometry(0, 40, 640, 480);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    tabbed.setFocus();

    std::vector<int> keys;
    tabbed.onKeyDown = [&](int code, int) { keys.push_back(code); };
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&tabbed, &press);
    }
    // Tab and Backtab both arrive as code 9 instead of moving the focus to the line edit.
    EXPECT_EQ(keys, (std::vector<int>{9, 9}));
}

// ---- Refresh and screenshots ----

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // Returning false lets the paint go on to the canvas.
        return false;
    }
};

TEST_F(CanvasTest, RefreshPaintsBeforeItReturns) {
    Control& label = opaqueLabel(100, 100, 100, 100, kRed);
    canvas->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    PaintCounter counter;
    canvas->installEventFilter(&counter);
    label.Refresh();
    EXPECT_GE(counter.paints, 1);
    canvas->removeEventFilter(&counter);

    // A canvas that is gone no longer listens.
    canvas.reset();
    // A control whose canvas is gone can still be refreshed without painting through it.
    label.Refresh();
}

// ---- Painting only what changed ----

// Records the area of every paint the widget receives.
class PaintRecorder : public QObject {
public:
    QRegion painted;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

// A table of a few controls, shown and fully painted once.
class CanvasChangesTest : public CanvasTest {
protected:
    void SetUp() override {
        label = &opaqueLabel(100, 100, 100, 50, kRed);
        shape = &filledShape(300, 100, 60, 60, kBlue);
        hidden = &opaqueLabel(100, 300, 100, 50, kYellow);
        hidden->Visible = false;
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
        // One pass before the recorder is installed takes up the changes made while building the
        // table, so each test starts with nothing pending.
        painted();
        canvas->installEventFilter(&recorder);
    }
    // Removed while both canvas and recorder still exist.
    void TearDown() override { canvas->removeEventFilter(&recorder); }

    // The area the canvas paints for the changes made since the last call.
    QRegion painted() {
        recorder.painted = QRegion();
        canvas->showChanges();
        // Events are processed so that any paint requested by showChanges() reaches the recorder
        // before the region is read.
        QCoreApplication::processEvents();
        return recorder.painted;
    }

    // Every pixel of `inner` is in `area`, and `area` lies within `outer`
    // widened by the few pixels an edge may reach past a box.
    static void expectCovers(const QRegion& area, const QRegion& inner, const QRegion& outer) {
        EXPECT_TRUE(inner.subtracted(area).isEmpty()) << "a changed pixel was not painted";
        QRegion widened;
        // Three pixels of slack on each side allow for edges and frames that reach past a
        // control's box.
        for (const QRect& r : outer) widened += r.adjusted(-3, -3, 3, 3);
        EXPECT_TRUE(area.subtracted(widened).isEmpty()) << "more than the change was painted";
    }

    PaintRecorder recorder;
    Control* label = nullptr;
    Control* shape = nullptr;
    Control* hidden = nullptr;
};

TEST_F(CanvasChangesTest, NothingChangedPaintsNothing) {
    EXPECT_TRUE(painted().isEmpty());
    // Properties set to what they already are, and changes no one can see.
    label->Left = label->Left;
    label->setCaption(label->Caption());
    hidden->BackColor = kWhite;
    hidden->Left += 600;
    shape->ZOrder(1);
    shape->ZOrder(0);
    label->ZOrder(0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(painted().isEmpty());
    EXPECT_EQ(recorder.paints, 0);
}

TEST_F(CanvasChangesTest, AChangePaintsWhereTheControlWasAndWhereItIs) {
    const QRect labelBox(100, 100, 100, 50);
    // Moved from (100,100) to (250,300): both the old and the new box must be painted, and the old
    // spot shows ground again.
    label->Left = 250 * 15;
    label->Top = 300 * 15;
    const QRect moved(250, 300, 100, 50);
    QRegion area = painted();
    expectCovers(area, QRegion(labelBox) + moved, QRegion(labelBox) + moved);
    EXPECT_EQ(at(shot(), 150, 120), name(kGround));

    shape->FillColor = kYellow;
    expectCovers(painted(), QRect(300, 100, 60, 60), QRect(300, 100, 60, 60));

    hidden->Visible = true;
    expectCovers(painted(), QRect(100, 300, 100, 50), QRect(100, 300, 100, 50));

    // Brought forward over the label, only the shape's own area changes (the
    // smaller of the two that changed places).
    shape->Left = 240 * 15;
    shape->Top = 290 * 15;
    painted();
    shape->ZOrder(0);
    expectCovers(painted(), QRect(240, 290, 60, 60), QRect(240, 290, 60, 60));
}

TEST_F(CanvasChangesTest, RefreshPaintsTheControlBeforeItReturns) {
    label->Refresh();
    // Exactly one paint, covering just the label.
    EXPECT_EQ(recorder.paints, 1);
    expectCovers(recorder.painted, QRect(100, 100, 100, 50), QRect(100, 100, 100, 50));

    // What else changed is painted with it.
    recorder.painted = QRegion();
    // A pending change elsewhere goes out in the same paint, leaving nothing for the next
    // showChanges().
    shape->FillColor = kWhite;
    label->Refresh();
    expectCovers(recorder.painted, QRegion(100, 100, 100, 50) + QRect(300, 100, 60, 60),
                 QRegion(100, 100, 100, 50) + QRect(300, 100, 60, 60));
    EXPECT_TRUE(painted().isEmpty()) << "painted twice";
}

TEST_F(CanvasChangesTest, ANewScaleRepaintsTheWholeTable) {
    canvas->resize(800, 600);
    QCoreApplication::processEvents();
    recorder.painted = QRegion();
    // With the picture box halved to 4800 twips over 800 pixels, one pixel is 6 twips across. The
    // label's 1500..3000 twips land at columns 250..499, so 499 is red and 500 ground.
    picbox->Width = 4800;
    expectCovers(painted(), QRect(0, 0, 800, 600), QRect(0, 0, 800, 600));
    EXPECT_EQ(at(shot(), 499, 150), name(kRed)) << "the label at the new scale";
    EXPECT_EQ(at(shot(), 500, 150), name(kGround));
}

// Where the window is not painted by the raster engine, the raster operations
// still come out right.
TEST_F(CanvasTest, PaintedOnAnotherKindOfDeviceTheTableIsTheSame) {
    opaqueLabel(100, 100, 100, 50, kRed);
    Control& shape = filledShape(150, 120, 100, 100, kYellow);
    // Recorded into a QPicture and replayed on black, the XOR shape must still combine with the
    // red label below, not with the black of the image it is replayed on.
    shape.DrawMode = 7;
    shape.ZOrder(0);
    QPicture recording;
    canvas->render(&recording);
    QImage replayed(640, 480, QImage::Format_RGB32);
    replayed.fill(Qt::black);
    {
        QPainter p(&replayed);
        p.drawPicture(0, 0, recording);
    }
    const QImage direct = shot();
    EXPECT_EQ(at(replayed, 175, 130), at(direct, 175, 130));
    EXPECT_EQ(at(replayed, 175, 130), name(kYellow ^ kRed));
    EXPECT_EQ(replayed, direct);
}

TEST_F(CanvasTest, ScreenshotIsAPngOfTheWidget) {
    opaqueLabel(100, 100, 100, 100, kRed);
    const QString path = dir.filePath("table.png");
    ASSERT_TRUE(canvas->saveScreenshot(path));
    QImage saved(path, "PNG");
    ASSERT_EQ(saved.size(), QSize(640, 480));
    EXPECT_EQ(at(saved, 150, 150), name(kRed));
    EXPECT_EQ(at(saved, 50, 50), name(kGround));

    // A folder that does not exist makes the save fail and return false.
    EXPECT_FALSE(canvas->saveScreenshot(dir.filePath("no such folder/table.png")));
}

}  // namespace
}  // namespace plat
