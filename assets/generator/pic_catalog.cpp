/*
 * Builds, once, the list of 125 named pictures: the 52 card faces and the back, the table's marks,
 * seat badges, buttons and totals, the key caps lit and unlit, the splash and the window icon.
 * Each entry holds a lambda that captures only plain values, so nothing is drawn while the list is
 * built. renderPictureGif finds an entry by name, calls its drawing and passes the image with the
 * entry's GifLook to encodeGif.
 */
#include "pic_catalog.h"

#include <QString>

#include "pic_cards.h"
#include "pic_keys.h"
#include "pic_paint.h"
#include "pic_table.h"
#include "pic_title.h"

namespace pic {

namespace {

// Drawn on nothing: half-covered edge pixels keep their own colour, the rest
// is the transparent entry, green to a viewer that shows it anyway.
const GifLook kOnNothing{256, Ground::CutAtHalfAlpha, kGreen};
// Only opaque pixels that are exactly green are hidden; pictures drawn onto a green ground lose it
// this way.
const GifLook kOnPageGreen{256, Ground::KeyColour, kGreen};
// Every pixel is kept and its alpha is ignored; the key colour goes unused.
const GifLook kOpaque{256, Ground::Opaque, 0};

// The catalogue's names are carried in capitals.
std::string upper(const QString& s) {
    return s.toUpper().toStdString();
}

void addCards(std::vector<PictureEntry>& list) {
    for (Suit suit : {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds}) {
        for (int rank = 1; rank <= 13; ++rank) {
            // Suits in the order S, H, C, D, with ranks 1 to 13 in each, from CARDS/AS to
            // CARDS/KD.
            list.push_back({"CARDS/" + upper(cardCode(rank, suit)),
                            [rank, suit] { return cardFacePicture(rank, suit); }, kOnNothing});
        }
    }
    list.push_back({"IMAGES/CARDBACK", [] { return cardBackPicture(); }, kOnNothing});
}

void addTable(std::vector<PictureEntry>& list) {
    list.push_back({"IMAGES/TICK", [] { return markPicture(Mark::Won); }, kOnNothing});
    list.push_back({"IMAGES/CROSS", [] { return markPicture(Mark::Lost); }, kOnNothing});
    list.push_back({"IMAGES/DRAW", [] { return markPicture(Mark::Push); }, kOnNothing});
    for (int seat = 1; seat <= 4; ++seat) {
        // The seat badges' names are bare numbers, IMAGES/1 to IMAGES/4.
        list.push_back({"IMAGES/" + std::to_string(seat), [seat] { return seatBadgePicture(seat); },
                        kOnNothing});
    }
    for (int option = 1; option <= 5; ++option) {
        for (bool lit : {false, true}) {
            // OPT1A to OPT5B: A is unlit and B lit, both drawn opaque.
            list.push_back({"IMAGES/OPT" + std::to_string(option) + (lit ? "B" : "A"),
                            [option, lit] { return decisionButtonPicture(option, lit); }, kOpaque});
        }
    }
    // Hard totals run from 4 to 21 and soft ones from 11 to 20, named for example IMAGES/HARD-17
    // and IMAGES/SOFT-13.
    for (int total = 4; total <= 21; ++total) {
        list.push_back({"IMAGES/HARD-" + std::to_string(total),
                        [total] { return totalPicture(total, false); }, kOnNothing});
    }
    for (int total = 11; total <= 20; ++total) {
        list.push_back({"IMAGES/SOFT-" + std::to_string(total),
                        [total] { return totalPicture(total, true); }, kOnNothing});
    }
    list.push_back({"IMAGES/BJ", [] { return blackjackPicture(); }, kOnNothing});
}

void addKeys(std::vector<PictureEntry>& list) {
    struct Function {
        const char* name;
        const char* key;
        const char* word;
    };
    // Only F0's picture differs from its name: it shows the Enter key.
    static const Function kFunctions[] = {{"F1", "F1", "Help"},
                                          {"F8", "F8", "Options"},
                                          {"F9", "F9", "New Game"},
                                          {"F12", "F12", "Exit"},
                                          {"F0", "Enter", "Resume"}};
    struct Cap {
        const char* name;
        KeyMark mark;
        int width;
    };
    static const Cap kCaps[] = {{"CL", KeyMark::LeftArrow, 199},
                                {"CR", KeyMark::RightArrow, 199},
                                {"CU", KeyMark::UpArrow, 199},
                                {"CD", KeyMark::DownArrow, 197},
                                {"EN", KeyMark::Enter, 199}};
    // Each key is pictured unlit with suffix "-0" and lit with "-1", for example IMAGES/F9-1.
    for (int lit = 0; lit <= 1; ++lit) {
        const std::string suffix = "-" + std::to_string(lit);
        for (const Function& f : kFunctions) {
            list.push_back({std::string("IMAGES/") + f.name + suffix,
                            [f, lit] {
                                return functionKeyPicture(QString::fromLatin1(f.key),
                                                          QString::fromLatin1(f.word), lit != 0);
                            },
                            kOpaque});
        }
        for (const Cap& c : kCaps) {
            list.push_back({std::string("IMAGES/") + c.name + suffix,
                            [c, lit] { return arrowKeyPicture(c.mark, c.width, lit != 0); },
                            kOnNothing});
        }
        list.push_back({"IMAGES/FNP" + suffix,
                        [lit] {
                            return helpKeyPicture(QStringLiteral("F1"), QStringLiteral("Next Page"),
                                                  lit != 0);
                        },
                        kOnPageGreen});
        list.push_back({"IMAGES/FEH" + suffix,
                        [lit] {
                            return helpKeyPicture(QStringLiteral("Esc"),
                                                  QStringLiteral("Exit Help"), lit != 0);
                        },
                        kOnPageGreen});
    }
}

std::vector<PictureEntry> makeCatalogue() {
    std::vector<PictureEntry> list;
    addCards(list);
    addTable(list);
    addKeys(list);
    list.push_back({"DESIGN/SPLASH", [] { return splashPicture(); }, kOpaque});
    list.push_back(
        {"DESIGN/ICON", [] { return iconPicture(); }, {16, Ground::CutAtHalfAlpha, kGreen}});
    return list;
}

}  // namespace

const std::vector<PictureEntry>& pictureCatalogue() {
    // The list is built on the first call only; every later call returns the same vector.
    static const std::vector<PictureEntry> catalogue = makeCatalogue();
    return catalogue;
}

// The search is linear and takes the first exact name match. The picture is drawn and encoded
// afresh on each call.
bool renderPictureGif(const std::string& name, QByteArray& gif, std::string& error) {
    for (const PictureEntry& entry : pictureCatalogue()) {
        if (entry.name == name) return encodeGif(entry.draw(), entry.look, gif, error);
    }
    error = "no picture is called " + name;
    return false;
}

}  // namespace pic
