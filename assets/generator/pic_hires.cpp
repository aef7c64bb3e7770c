#include "pic_hires.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QString>

#include "pic_cards.h"
#include "pic_catalog.h"
#include "pic_gif_writer.h"
#include "pic_paint.h"

namespace pic {

namespace {

// How many times larger each kind is drawn: enough that a 3840 x 2160 screen
// shows it no larger than its twin (a card, 71 x 96, is shown 610 x 915 there),
// and a 5:4 screen as wide only a little larger.
constexpr qreal kCardScale = 10;
constexpr qreal kTableScale = 1.5;  // marks, badges and decision buttons
constexpr qreal kKeyScale = 2;      // key pictures

QImage drawnCard(void (*draw)(QPainter&, int, Suit), int rank, Suit suit) {
    QImage image = newPicture(kCardWidth, kCardHeight);
    Painter p(&image);
    draw(p, rank, suit);
    return image;
}

// The catalogue's own drawing of `name` (folder and name, "IMAGES/TICK").
// A picture whose file leaves out its ground colour leaves it out here too;
// one drawn on nothing keeps its smooth edges.
std::function<QImage()> catalogued(const std::string& name) {
    for (const PictureEntry& entry : pictureCatalogue()) {
        if (entry.name != name) continue;
        if (entry.look.ground != Ground::KeyColour) return entry.draw;
        return [draw = entry.draw, key = entry.look.key | 0xFF000000u] {
            QImage image = draw().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    if ((line[x] | 0xFF000000u) == key) line[x] = 0;
                }
            }
            return image;
        };
    }
    return [] { return QImage(); };
}

std::vector<HighResolutionPicture> makeList() {
    std::vector<HighResolutionPicture> list;
    for (Suit suit : {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds}) {
        for (int rank = 1; rank <= 13; ++rank) {
            list.push_back({cardCode(rank, suit).toUpper().toStdString(), kCardScale,
                            [rank, suit] { return drawnCard(&drawCardFace, rank, suit); }});
        }
    }
    list.push_back({"CARDBACK", kCardScale, [] {
                        return drawnCard([](QPainter& p, int, Suit) { drawCardBack(p); }, 0,
                                         Suit::Spades);
                    }});

    std::vector<std::string> table = {"TICK", "CROSS", "DRAW", "1", "2", "3", "4"};
    for (int option = 1; option <= 5; ++option) {
        table.push_back("OPT" + std::to_string(option) + "A");
        table.push_back("OPT" + std::to_string(option) + "B");
    }
    for (const std::string& name : table) {
        list.push_back({name, kTableScale, catalogued("IMAGES/" + name)});
    }
    for (const char* key :
         {"F1", "F8", "F9", "F12", "F0", "CL", "CR", "CU", "CD", "EN", "FNP", "FEH"}) {
        for (const char* lit : {"-0", "-1"}) {
            const std::string name = std::string(key) + lit;
            list.push_back({name, kKeyScale, catalogued("IMAGES/" + name)});
        }
    }
    return list;
}

}  // namespace

const std::vector<HighResolutionPicture>& highResolutionPictures() {
    static const std::vector<HighResolutionPicture> list = makeList();
    return list;
}

bool writeHighResolutionPicture(const std::string& outDir, const HighResolutionPicture& picture,
                                std::string& error) {
    QImage image;
    {
        DrawingScale scale(picture.scale);
        image = picture.draw();
    }
    if (image.isNull()) {
        error = "HIRES/" + picture.name + ": nothing is drawn under that name";
        return false;
    }
    // Only the pixels go into the file, so that every build writes the same bytes.
    image.setDevicePixelRatio(1);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        error = "HIRES/" + picture.name + ": " + writer.errorString().toStdString();
        return false;
    }
    const QString folder = QString::fromStdString(outDir) + "/HIRES";
    if (!QDir().mkpath(folder)) {
        error = "cannot make " + folder.toStdString();
        return false;
    }
    return writeFile(outDir + "/HIRES/" + picture.name + ".png", png, error);
}

}  // namespace pic
