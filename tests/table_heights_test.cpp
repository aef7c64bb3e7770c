// The table at every height. Each phase of a round is laid out on screens of
// four shapes, from 768 pixels high up to the tallest screen the table is
// laid out on as it is, and on taller screens, which show that one drawn
// larger: every control stays on the screen, no caption is written over
// another control or another caption (the "?" of the menu over no key
// picture), and once the round is over the band of the Continue key lies on
// none of the dealer's cards. One pixel taller, laid out as it is, the table
// no longer holds: the tallest screen is as tall as it can be.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/window/screen_twips.h"

namespace {

// A rectangle in twips of the table surface, or in pixels of the screen.
struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    bool meets(const Box& o) const {
        return !empty() && !o.empty() && left < o.right && o.left < right && top < o.bottom &&
               o.top < bottom;
    }
};

// What a shown control draws on the table.
struct Drawn {
    std::string name;   // "imgCard(3)"
    std::string array;  // "imgCard"
    Box box;            // in pixels of the screen, edges rounded as `layout` rounds them
    bool caption = false;
};

Box boxOf(const plat::Control& c) {
    if (c.kind() == plat::ControlKind::Line) {
        return {std::min(c.X1, c.X2), std::min(c.Y1, c.Y2), std::max(c.X1, c.X2),
                std::max(c.Y1, c.Y2)};
    }
    return {c.Left, c.Top, c.Left + c.Width, c.Top + c.Height};
}

// The letters of a label that has no ground of its own: where the window
// writes them (from the top, aligned as the label says, at 15 twips a pixel
// as the layouts measure text), from the top of the tallest letter to the
// foot of the lowest. A caption that wraps counts its whole lines.
Box letters(const plat::Control& c) {
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(3780);  // 96 dpi
    device.setDotsPerMeterY(3780);
    QFont font(QString::fromStdString(c.FontName()));
    font.setPointSizeF(std::max(0.1f, c.FontSize()));
    font.setBold(c.FontBold());
    const QFontMetricsF metrics(font, &device);
    const Box box = boxOf(c);
    const QRectF inside(box.left / 15, box.top / 15, (box.right - box.left) / 15,
                        (box.bottom - box.top) / 15);
    const QString caption = QString::fromStdString(c.Caption());
    const double advance = metrics.horizontalAdvance(caption);
    QRectF text;
    if (!caption.contains('\n') && !caption.contains('\r') &&
        (c.AutoSize() || advance <= inside.width())) {
        double x = inside.left();
        if (c.Alignment == 2) x += (inside.width() - advance) / 2;
        if (c.Alignment == 1) x = inside.right() - advance;
        const QRectF ink = metrics.tightBoundingRect(caption);
        text = QRectF(x + ink.left(), inside.top() + metrics.ascent() + ink.top(), ink.width(),
                      ink.height());
    } else {
        text = metrics.boundingRect(inside, Qt::AlignTop | Qt::TextWordWrap, caption);
    }
    if (!c.AutoSize()) text = text.intersected(inside);
    return {text.left() * 15, text.top() * 15, text.right() * 15, text.bottom() * 15};
}

// The painted part of each picture file met, in fractions of the picture.
using PictureParts = std::map<std::string, QRectF>;

// What an image paints: its picture's pixels that are neither clear nor of
// the picture's own ground (the colour of its corner), stretched as the image
// stretches the picture.
Box paintedPart(const plat::Control& c, PictureParts& parts) {
    auto found = parts.find(c.Picture);
    if (found == parts.end()) {
        const QImage picture(QString::fromStdString(c.Picture));
        QRectF part(0, 0, 1, 1);
        if (!picture.isNull()) {
            const QRgb ground = picture.pixel(0, 0);
            int left = picture.width();
            int top = picture.height();
            int right = -1;
            int bottom = -1;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    const QRgb p = picture.pixel(x, y);
                    if (qAlpha(p) == 0 || p == ground) continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            if (right >= 0) {
                part = QRectF(static_cast<double>(left) / picture.width(),
                              static_cast<double>(top) / picture.height(),
                              static_cast<double>(right + 1 - left) / picture.width(),
                              static_cast<double>(bottom + 1 - top) / picture.height());
            }
        }
        found = parts.emplace(c.Picture, part).first;
    }
    const Box box = boxOf(c);
    const double w = box.right - box.left;
    const double h = box.bottom - box.top;
    const QRectF& f = found->second;
    return {box.left + f.left() * w, box.top + f.top() * h, box.left + f.right() * w,
            box.top + f.bottom() * h};
}

// Every shown control that draws on the table, in pixels of the screen.
std::vector<Drawn> drawnControls(const harness::Harness& h, PictureParts& parts) {
    const plat::Control& surface = *h.form->ctl.picbox;
    const double across = surface.Width / h.screenWidth;
    const double down = surface.Height / h.screenHeight;
    std::vector<Drawn> out;
    for (const plat::Control* c : h.form->ctl.Controls.stacking()) {
        if (!c->Visible) continue;
        Box twips = boxOf(*c);
        bool caption = false;
        switch (c->kind()) {
            case plat::ControlKind::Label:
                caption = !c->Caption().empty();
                if (c->BackStyle != 1 && c->BorderStyle() != 1) {
                    if (!caption) continue;
                    twips = letters(*c);
                }
                break;
            case plat::ControlKind::Image:
                if (c->Picture.empty()) continue;
                twips = paintedPart(*c, parts);
                break;
            case plat::ControlKind::Shape:
            case plat::ControlKind::Line:
                break;
            default:
                continue;
        }
        const std::string name =
            c->index() < 0 ? c->name() : c->name() + "(" + std::to_string(c->index()) + ")";
        const Box pixels{static_cast<double>(std::lround(twips.left / across)),
                         static_cast<double>(std::lround(twips.top / down)),
                         static_cast<double>(std::lround(twips.right / across)),
                         static_cast<double>(std::lround(twips.bottom / down))};
        out.push_back({name, c->name(), pixels, caption});
    }
    return out;
}

// What leaves the screen on purpose.
bool overTheEdgeByDesign(const Drawn& d, const std::vector<Drawn>& shown) {
    // The insurance legend's band is as wide as the window with its frame.
    const bool insuranceLegend = std::any_of(
        shown.begin(), shown.end(), [](const Drawn& o) { return o.name == "lblOptMenu(17)"; });
    if (d.name == "shpSel" && insuranceLegend && d.box.top == 0) return true;
    // The options page's panel runs past the bottom, so that the table shows
    // only above and beside it.
    return d.name == "lblSetup";
}

// Whether a box stays out of the circle that fills a square.
bool clearOfTheRound(const Box& box, const Box& square) {
    const double cx = (square.left + square.right) / 2;
    const double cy = (square.top + square.bottom) / 2;
    const double r = std::min(square.right - square.left, square.bottom - square.top) / 2;
    const double dx = std::max({box.left - cx, 0.0, cx - box.right});
    const double dy = std::max({box.top - cy, 0.0, cy - box.bottom});
    return dx * dx + dy * dy > r * r;
}

// Captions that lie on other controls on purpose, at every size.
bool onPurpose(const Drawn& caption, const Drawn& other) {
    // Grounds: a seat's box holds its caption, bet and total; the band of a
    // key legend or of the hand in play holds its captions; the options
    // page's panel holds the page.
    if (other.array == "shpArea" || other.array == "shpSel" || other.array == "lblSetup") {
        return true;
    }
    // The "?" of the menu stands in front of every screen in its corner,
    // but off every key picture.
    if (caption.name == "lblMenu") return other.array != "imgKey";
    if (other.name == "lblMenu") return true;
    // The options page ticks the chosen value on its label.
    if (caption.array == "lblOptMenu" && other.array == "imgTick") return true;
    // A settled hand's result stands 1000 twips below the top of its total,
    // whose large figures reach down onto the picture.
    if (caption.array == "lblTotal" && other.array == "imgResult") return true;
    // A hand's badge is a round chip: a caption may stand in the corners its
    // square leaves clear, as a split hand's caption does beside the badge
    // on the smallest screens.
    if (other.array == "imgPlayer") return clearOfTheRound(caption.box, other.box);
    return false;
}

std::string describe(const Drawn& d) {
    return d.name + " " + std::to_string(std::lround(d.box.left)) + "," +
           std::to_string(std::lround(d.box.top)) + " to " +
           std::to_string(std::lround(d.box.right)) + "," +
           std::to_string(std::lround(d.box.bottom));
}

// Controls off the screen, captions over other controls, and once the round
// is over, cards under the band of the Continue key, as the screen stands.
std::vector<std::string> faults(const harness::Harness& h, PictureParts& parts) {
    const std::vector<Drawn> shown = drawnControls(h, parts);
    std::vector<std::string> out;
    if (h.form->flow.mode == RoundOver) {
        for (const Drawn& band : shown) {
            if (band.name != "shpSel") continue;
            for (const Drawn& d : shown) {
                if (d.array == "imgCard" && band.box.meets(d.box)) {
                    out.push_back("the Continue band " + describe(band) + " lies on " +
                                  describe(d));
                }
            }
        }
    }
    for (const Drawn& d : shown) {
        if ((d.box.left < 0 || d.box.top < 0 || d.box.right > h.screenWidth ||
             d.box.bottom > h.screenHeight) &&
            !overTheEdgeByDesign(d, shown)) {
            out.push_back(describe(d) + " leaves the screen");
        }
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = 0; j < shown.size(); ++j) {
            const Drawn& c = shown[i];
            const Drawn& d = shown[j];
            if (i == j || !c.caption || !c.box.meets(d.box) || onPurpose(c, d)) continue;
            if (d.caption && j < i) continue;  // two captions, told once
            out.push_back(describe(c) + " lies on " + describe(d));
        }
    }
    return out;
}

// A round on a stacked shoe, played with the keys.
class Table {
public:
    explicit Table(harness::Harness& h) : h_(h) {}

    struct Round {
        int playerMode = SinglePlayer;
        bool european = true;
        std::array<int, 4> bets{10, 0, 0, 0};
        std::vector<std::string> cards;  // in the order dealt, then fives
    };

    // The betting screen of the round.
    void open(const Round& r) {
        Blackjack& g = *h_.form;
        g.table.playerMode = r.playerMode;
        g.table.european = r.european;
        g.table.deckCount = 1;
        for (size_t i = 0; i < 4; ++i) {
            g.table.chips[i + 1] = 100;
            g.table.bet[i + 1] = r.bets[i];
        }
        for (size_t i = 1; i <= 52; ++i)
            g.table.shoe[i] = i <= r.cards.size() ? r.cards[i - 1] : "5d";
        g.table.shoePosition = 0;
        g.flow.mode = OpeningScreen;
        g.newround();
        h_.waitForPlayer();
    }
    void key(int code) {
        h_.key(code);
        h_.waitForPlayer();
    }
    GamePhase phase() const { return static_cast<GamePhase>(h_.form->flow.mode); }
    int dealerCards() const { return cardCount(h_.form->table.dealerHand); }
    // Choice c of the hand in play (0 Hit, 1 Stand, 4 Split).
    void choose(int c) {
        for (int presses = 0; h_.form->table.selection != c && presses < 6; ++presses) {
            h_.key(vk::Right);
        }
        key(vk::Enter);
    }

private:
    harness::Harness& h_;
};

enum { Hit = 0, Stand = 1, Split = 4 };

using Look = std::function<void(const char* moment)>;

// The phases of a round, each looked at where the game waits for the player.
const struct Scenario {
    const char* name;
    std::function<void(Table&, const Look&)> play;
} kScenarios[] = {
    {"four hands",
     [](Table& t, const Look& look) {
         // The dealer's ace: insurance; then the dealer draws a third card,
         // under the pool's chip count.
         t.open({.european = false,
                 .bets = {10, 10, 10, 10},
                 .cards = {"9s", "9h", "9c", "9d", "As", "7s", "7h", "7c", "7d", "4d", "2s"}});
         look("betting");
         t.key(vk::Enter);
         EXPECT_EQ(t.phase(), Insurance);
         look("the insurance legend");
         t.key(vk::Up);
         look("insurance taken");
         t.key(vk::Enter);
         look("hand 1 to play");
         for (int hand = 1; hand <= 4; ++hand) t.choose(Stand);
         look("the settlement");
     }},
    {"a solo hand",
     [](Table& t, const Look& look) {
         // The hand draws to six cards, the dealer to four, which the band of
         // the Continue key keeps clear of: a fifth would lie under the band
         // at every size, a matter of the table's width and not of its
         // height.
         t.open({.cards = {"2s", "3c", "3h", "2d", "2c", "2h", "3s", "2s", "3d", "9c"}});
         t.key(vk::Enter);
         look("the choices");
         for (int i = 0; i < 4; ++i) t.choose(Hit);
         look("six cards");
         t.choose(Stand);
         EXPECT_EQ(t.dealerCards(), 4);
         look("the settlement, the dealer's four cards");
     }},
    {"four players",
     [](Table& t, const Look& look) {
         t.open({.playerMode = MultiPlayer,
                 .bets = {10, 10, 10, 10},
                 .cards = {"Ts", "Th", "Tc", "Td", "6c", "6s", "6h", "6c", "6d", "2s", "2h", "2c",
                           "2d"}});
         look("betting");
         t.key(vk::Enter);
         look("player 1 to play");
         for (int player = 1; player <= 4; ++player) {
             t.choose(Hit);
             t.choose(Stand);
         }
         EXPECT_EQ(t.dealerCards(), 4);
         look("the settlement, the dealer's four cards");
     }},
    {"a split",
     [](Table& t, const Look& look) {
         t.open({.cards = {"8s", "9c", "8h", "3c", "2h", "9d"}});
         t.key(vk::Enter);
         look("a pair");
         t.choose(Split);
         look("split #1");
         t.choose(Hit);
         look("split #1 hit");
         t.choose(Stand);
         look("split #2");
         t.choose(Stand);
         look("the settlement");
     }},
    {"the options page",
     [](Table& t, const Look& look) {
         t.key(vk::F8);
         look("opened");
         t.key(vk::Down);
         t.key(vk::Down);
         look("a row chosen");
     }},
};

struct Screen {
    int width;
    int height;
    std::string text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// A game started on the screen, laid out as it is up to `tallest` pixels of
// height, on its title screen.
std::unique_ptr<harness::Harness> startedOn(Screen screen,
                                            int tallest = plat::kTallestScreenLaidOut) {
    harness::Options o;
    o.screenWidth = screen.width;
    o.screenHeight = screen.height;
    o.tallestScreenLaidOut = tallest;
    auto h = std::make_unique<harness::Harness>(o);
    h->start();
    h->tick();
    h->waitForPlayer();
    return h;
}

// Each fault of the scenario on the screen, "moment: fault"; the moments seen.
std::vector<std::string> faultsOn(Screen screen, const Scenario& s, int* moments = nullptr,
                                  int tallest = plat::kTallestScreenLaidOut) {
    const auto started = startedOn(screen, tallest);
    harness::Harness& h = *started;
    Table table(h);
    PictureParts parts;
    std::vector<std::string> out;
    int seen = 0;
    s.play(table, [&](const char* moment) {
        ++seen;
        for (const std::string& f : faults(h, parts)) {
            out.push_back(std::string(moment) + ": " + f);
        }
    });
    if (moments != nullptr) *moments = seen;
    return out;
}

// The shapes of common screens, width over height.
const struct {
    const char* name;
    int across;
    int down;
} kShapes[] = {{"4:3", 4, 3}, {"16:10", 16, 10}, {"16:9", 16, 9}, {"21:9", 64, 27}};

Screen ofShape(int height, int across, int down) {
    return {static_cast<int>(std::lround(static_cast<double>(height) * across / down)), height};
}

// A case for each shape, so that each is a test of its own and the shapes
// are tried side by side.
class TableHeightsOfShape : public ::testing::TestWithParam<size_t> {};

TEST_P(TableHeightsOfShape, EveryPhaseHoldsOnEveryScreenUpToTheTallestAndAbove) {
    std::vector<int> heights;
    for (int height = 768; height < plat::kTallestScreenLaidOut; height += 40) {
        heights.push_back(height);
    }
    // The common heights, the tallest laid out as it is, and taller ones
    // drawn larger.
    for (int height : {900, 1024, 1050, 1080, 1152, plat::kTallestScreenLaidOut,
                       plat::kTallestScreenLaidOut + 1, 1200, 1440, 1600, 2160}) {
        heights.push_back(height);
    }
    const auto& shape = kShapes[GetParam()];
    for (int height : heights) {
        const Screen screen = ofShape(height, shape.across, shape.down);
        for (const Scenario& s : kScenarios) {
            SCOPED_TRACE(std::string(s.name) + " on " + shape.name + " " + screen.text());
            int moments = 0;
            const std::vector<std::string> found = faultsOn(screen, s, &moments);
            EXPECT_GE(moments, 2);
            EXPECT_EQ(found, std::vector<std::string>{});
        }
    }
}

// Around the table, too, the "?" of the menu lies on no key picture: the
// title screen's keys, a help page's, the new-game dialog's.
TEST(TableHeights, TheMenuLabelLiesOnNoKeyPictureAroundTheTable) {
    for (int height : {768, 900, plat::kTallestScreenLaidOut, 1080, 1440, 2160}) {
        for (const auto& shape : kShapes) {
            const Screen screen = ofShape(height, shape.across, shape.down);
            SCOPED_TRACE(std::string(shape.name) + " " + screen.text());
            const auto started = startedOn(screen);
            harness::Harness& h = *started;
            PictureParts parts;
            int keysSeen = 0;
            const auto look = [&](const char* screenName) {
                const std::vector<Drawn> shown = drawnControls(h, parts);
                const auto menu = std::find_if(shown.begin(), shown.end(),
                                               [](const Drawn& d) { return d.name == "lblMenu"; });
                ASSERT_NE(menu, shown.end()) << screenName;
                for (const Drawn& d : shown) {
                    if (d.array != "imgKey") continue;
                    ++keysSeen;
                    EXPECT_FALSE(menu->box.meets(d.box))
                        << screenName << ": " << describe(*menu) << " lies on " << describe(d);
                }
            };
            look("the title");
            h.key(vk::F1);
            h.waitForPlayer();
            h.key(vk::F1);
            h.waitForPlayer();
            look("a help page");
            h.key(vk::Escape);
            h.waitForPlayer();
            h.key(vk::F9);
            h.waitForPlayer();
            look("the new-game dialog");
            EXPECT_GE(keysSeen, 9);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TableHeights, TableHeightsOfShape,
                         ::testing::Range<size_t>(0, std::size(kShapes)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name = kShapes[info.param].name;
                             std::replace(name.begin(), name.end(), ':', 'x');
                             return name;
                         });

// A split hand's caption is the first seat caption, made smaller only where
// the room between the choices and the half's first card is less than its
// own height; the seat caption takes its own size back on the dealer's
// table and in the next round, and a second split is captioned as the first.
TEST(TableHeights, TheSplitCaptionShrinksOnlyWhereItMustAndGivesTheSeatItsSizeBack) {
    const struct {
        Screen screen;
        bool smaller;
    } cases[] = {{{1024, 768}, false}, {{1920, 1080}, true}, {{2560, 1440}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.text());
        const auto started = startedOn(c.screen);
        harness::Harness& h = *started;
        Table table(h);
        const plat::Control& caption = h.form->ctl.lblPlayer(0);
        const plat::Control& seat = h.form->ctl.lblPlayer(1);
        const float seatFont = seat.FontSize();
        const float seatHeight = seat.Height;
        const auto hasTheSeatsSize = [&] {
            return caption.FontSize() == seatFont && caption.Height == seatHeight;
        };

        float firstFont = 0;
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            table.open({.cards = {"8s", "9c", "8h", "3c", "2h", "9d"}});
            EXPECT_TRUE(hasTheSeatsSize()) << "on the betting screen";
            table.key(vk::Enter);
            EXPECT_TRUE(hasTheSeatsSize()) << "over the pair";
            table.choose(Split);
            ASSERT_EQ(caption.Caption(), "Split #1");
            const plat::Control& card = h.form->ctl.imgCard(1);
            const plat::Control& choice = h.form->ctl.imgOption(0);
            EXPECT_EQ(caption.Top + caption.Height, card.Top);
            EXPECT_GE(caption.Top, choice.Top + choice.Height);
            EXPECT_EQ(caption.FontSize() < seatFont, c.smaller);
            EXPECT_FLOAT_EQ(caption.FontSize() / seatFont, caption.Height / seatHeight);
            if (round == 1) firstFont = caption.FontSize();
            EXPECT_EQ(caption.FontSize(), firstFont);

            table.choose(Stand);
            ASSERT_EQ(caption.Caption(), "Split #2");
            EXPECT_EQ(caption.FontSize(), firstFont);
            table.choose(Stand);
            ASSERT_EQ(caption.Caption(), "Hand 1");
            EXPECT_TRUE(caption.Visible);
            EXPECT_TRUE(hasTheSeatsSize()) << "on the dealer's table";
        }
    }
}

// The check itself finds what the issues saw: laid out one pixel taller than
// the tallest screen, at 15 twips a pixel, the band of the Continue key lies
// on the dealer's fourth card once the round is over; at 1440 pixels, also
// the hands' cards leave the screen, and the pool's chip count lies on the
// dealer's cards.
TEST(TableHeights, OnePixelTallerLaidOutAsItIsTheTableNoLongerHolds) {
    const auto has = [](const std::vector<std::string>& found, const std::string& moment,
                        const std::string& control, const std::string& what) {
        return std::any_of(found.begin(), found.end(), [&](const std::string& f) {
            return f.rfind(moment + ": " + control, 0) == 0 && f.find(what) != std::string::npos;
        });
    };
    const int taller = plat::kTallestScreenLaidOut + 1;
    for (const auto& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const Screen justTaller = ofShape(taller, shape.across, shape.down);
        const auto once = faultsOn(justTaller, kScenarios[1], nullptr, taller);
        EXPECT_TRUE(has(once, "the settlement, the dealer's four cards", "the Continue band",
                        "lies on imgCard(16)"));

        const Screen tall = ofShape(1440, shape.across, shape.down);
        const auto atFull = faultsOn(tall, kScenarios[0], nullptr, 1440);
        EXPECT_TRUE(has(atFull, "hand 1 to play", "imgCard(1)", "leaves the screen"));
        EXPECT_TRUE(has(atFull, "the settlement", "lblAmt(0)", "lies on imgCard(11)"));
    }
}

// The menu label once grew with the screen's fonts: at the insurance offer
// it lay on the legend's Left key at every size. The check finds it so.
TEST(TableHeights, TheMenuLabelGrownWithTheFontsWouldLieOnTheLegendsFirstKey) {
    const auto started = startedOn({1920, 1080});
    harness::Harness& h = *started;
    Table table(h);
    table.open({.european = false, .cards = {"9s", "As", "7s", "7h"}});
    table.key(vk::Enter);
    ASSERT_EQ(table.phase(), Insurance);
    PictureParts parts;
    EXPECT_EQ(faults(h, parts), std::vector<std::string>{});
    plat::Control& menu = *h.form->ctl.lblMenu;
    const float yy = h.form->ctl.picbox->Height / 6840;  // the design window's height
    menu.Width = 300 * yy;
    menu.Height = 300 * yy;
    menu.setFontSize(12 * yy);
    const std::vector<std::string> found = faults(h, parts);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rfind("lblMenu 0,0 to ", 0), 0u) << found[0];
    EXPECT_NE(found[0].find(" lies on imgKey(0) "), std::string::npos) << found[0];
}

}  // namespace
