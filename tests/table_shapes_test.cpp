// The table on screens of every shape. On a 4:3 screen the layouts keep their
// own arithmetic; on a wider one the same table stands in the middle, so that
// no card covers a control it leaves free at 4:3 and nothing goes off the
// screen that stays on it at 4:3. A screen taller than the tallest laid out
// as it is (978 pixels) shows the table of its shape at that height,
// enlarged. Played through the replay program, whose `layout` command lists
// what the window shows.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QColor>
#include <QDir>
#include <QImage>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness/control_layout.h"
#include "harness/harness.h"
#include "harness/replay_script.h"
#include "picture_difference.h"
#include "platform/rounding.h"
#include "platform/window/canvas.h"
#include "platform/window/screen_twips.h"

namespace {

namespace fs = std::filesystem;
using harness::LaidOutControl;

const std::string kNewGame = "tick 2\nwait\nkey F9\nwait\nkey Enter\nwait\n";
const std::string kStand = "key Right\nwait\nkey Right\nwait\nkey Enter\nwait\n";

// The shoe the replay shuffles deals the dealer an ace to a lone hand 1, and
// a nine when all four hands bet. Each `layout` follows what a player heard,
// named by a phrase of it that shows the script still reaches that moment.
struct Scenario {
    const char* name;
    std::string script;
    std::vector<const char*> moments;
};

const Scenario kScenarios[] = {
    {"a solo hand",
     kNewGame + "key Enter\nwait\nlayout\nkey Enter\nwait\nlayout\n" + kStand + "layout\n",
     {"would you like to take insurance?", "your cards are", "you now have"}},
    {"four hands",
     kNewGame +
         "key Right\nwait\nkey Right\nwait\nkey Up\nwait\nkey Right\nwait\nkey Up\nwait\n"
         "key Right\nwait\nkey Up\nwait\nkey Enter\nwait\nlayout\n"
         "key Right\nwait\nkey Enter\nwait\nlayout\n" +
         kStand + kStand + kStand + kStand + "layout\n",
     {"Hand 1", "The player gets", "you now have"}},
};

// The screens around the table: the title, a help page, the options page
// with a row chosen, the new-game dialog, and the betting screen with a bet
// raised and the bet buttons of a clicked bet label.
const Scenario kAroundTheTable = {
    "around the table",
    "tick 2\nwait\nlayout\nkey F1\nwait\nkey F1\nwait\nlayout\nkey Escape\nwait\n"
    "key F8\nwait\nkey Down\nwait\nlayout\nkey Escape\nwait\nkey F9\nwait\nlayout\n"
    "key Enter\nwait\nkey Right\nwait\nkey Up\nwait\nlayout\nclick lblBet(2)\nwait\nlayout\n",
    {"function key F 9", "Page 1.", "Choose the version", "single player game", "12", "Hand 3"}};

struct Screen {
    int width;
    int height;
    std::string text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// Each shape against the 4:3 screen of the same height (for 5:4, the same width).
const struct {
    const char* shape;
    Screen screen;
    Screen fourByThree;
} kShapes[] = {
    {"16:9", {1920, 1080}, {1440, 1080}},       {"21:9", {2560, 1080}, {1440, 1080}},
    {"16:10", {1920, 1200}, {1600, 1200}},      {"5:4", {1280, 1024}, {1280, 960}},
    {"16:9 at 4K", {3840, 2160}, {2880, 2160}},
};

struct Replayed {
    std::vector<std::string> transcript;
    std::vector<std::vector<LaidOutControl>> layouts;
};

class TableShapes : public ::testing::Test {
protected:
    TableShapes() {
        // Tests may run side by side in processes of their own.
        home = fs::temp_directory_path() /
               ("pontivar-shapes-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(home);
    }
    ~TableShapes() override { fs::remove_all(home); }

    // The script played from a fresh start on `screen`; layouts are told
    // apart by what was heard between them.
    Replayed replay(const Scenario& s, Screen screen) {
        fs::remove_all(home / "cache");
        fs::remove_all(home / "config");
        const fs::path script = home / "script.txt";
        std::ofstream(script) << s.script;
        const std::string command = "XDG_CACHE_HOME='" + (home / "cache").string() +
                                    "' XDG_CONFIG_HOME='" + (home / "config").string() + "' '" +
                                    PONTIVAR_REPLAY + "' --screen " + screen.text() + " '" +
                                    script.string() + "' 2>/dev/null";
        Replayed out;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return out;
        std::string text;
        std::array<char, 4096> buffer{};
        for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
            text.append(buffer.data(), n);
        }
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen.text();
        std::istringstream lines(text);
        bool inLayout = false;
        for (std::string line; std::getline(lines, line);) {
            LaidOutControl c;
            if (harness::parseLayout(line, c)) {
                if (!inLayout) out.layouts.emplace_back();
                out.layouts.back().push_back(c);
                inLayout = true;
            } else {
                out.transcript.push_back(line);
                inLayout = false;
            }
        }
        return out;
    }

    fs::path home;
};

bool overlap(const LaidOutControl& a, const LaidOutControl& b) {
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 &&
           a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// "card covers control" for every card drawn over a control it overlaps.
std::set<std::string> cardCovers(const std::vector<LaidOutControl>& layout) {
    std::set<std::string> covers;
    for (size_t i = 0; i < layout.size(); ++i) {
        if (layout[i].name.rfind("imgCard(", 0) != 0) continue;
        for (size_t j = 0; j < i; ++j) {
            if (overlap(layout[i], layout[j])) {
                covers.insert(layout[i].name + " covers " + layout[j].name);
            }
        }
    }
    return covers;
}

std::set<std::string> onScreen(const std::vector<LaidOutControl>& layout, Screen s) {
    std::set<std::string> inside;
    for (const LaidOutControl& c : layout) {
        if (c.left >= 0 && c.top >= 0 && c.left + c.width <= s.width &&
            c.top + c.height <= s.height) {
            inside.insert(c.name);
        }
    }
    return inside;
}

std::set<std::string> names(const std::vector<LaidOutControl>& layout) {
    std::set<std::string> all;
    for (const LaidOutControl& c : layout) all.insert(c.name);
    return all;
}

// Each moment is reached: the phrase that names it is heard.
void expectEachMomentHeard(const Scenario& s, const Replayed& r) {
    std::string heard;
    for (const std::string& line : r.transcript) heard += line + "\n";
    for (const char* moment : s.moments) {
        EXPECT_NE(heard.find(moment), std::string::npos) << moment;
    }
}

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

// What a wide screen may add: the menu label in its corner and the insurance
// legend's band, which span the screen rather than the table.
bool spansTheScreen(const LaidOutControl& c, const std::set<std::string>& shown) {
    return c.name == "lblMenu" || (c.name == "shpSel" && shown.count("lblOptMenu(17)") > 0);
}

TEST_F(TableShapes, NoCardCoversMoreAndNothingLeavesTheScreenThanAt4By3) {
    int pairsCompared = 0;
    for (const Scenario& s : kScenarios) {
        std::map<std::string, Replayed> references;
        for (const auto& shape : kShapes) {
            SCOPED_TRACE(std::string(s.name) + " on " + shape.shape + " " + shape.screen.text());
            const std::string key = shape.fourByThree.text();
            if (references.count(key) == 0) references[key] = replay(s, shape.fourByThree);
            const Replayed& square = references[key];
            const Replayed wide = replay(s, shape.screen);

            EXPECT_EQ(wide.transcript, square.transcript) << "the player hears the same game";
            ASSERT_EQ(square.layouts.size(), s.moments.size());
            ASSERT_EQ(wide.layouts.size(), s.moments.size());
            expectEachMomentHeard(s, square);

            for (size_t m = 0; m < s.moments.size(); ++m) {
                SCOPED_TRACE(std::string("at \"") + s.moments[m] + "\"");
                const auto& before = square.layouts[m];
                const auto& after = wide.layouts[m];
                EXPECT_EQ(names(after), names(before));
                for (const std::string& cover : cardCovers(after)) {
                    EXPECT_EQ(cardCovers(before).count(cover), 1u) << cover;
                    ++pairsCompared;
                }
                const std::set<std::string> stays = onScreen(after, shape.screen);
                for (const std::string& name : onScreen(before, shape.fourByThree)) {
                    EXPECT_EQ(stays.count(name), 1u) << name << " leaves the screen";
                }
            }
        }
    }
    EXPECT_GT(pairsCompared, 0);
}

TEST_F(TableShapes, AWiderScreenShowsThe4By3TableOfItsHeightInItsMiddle) {
    const Scenario& four = kScenarios[1];
    const Screen square{1280, 960};
    const Replayed reference = replay(four, square);
    for (Screen wide : {Screen{1708, 960}, Screen{2276, 960}}) {
        SCOPED_TRACE(wide.text());
        const Replayed shown = replay(four, wide);
        ASSERT_EQ(shown.layouts.size(), reference.layouts.size());
        const long shift = (wide.width - square.width) / 2;
        for (size_t m = 0; m < shown.layouts.size(); ++m) {
            const std::set<std::string> all = names(shown.layouts[m]);
            std::map<std::string, LaidOutControl> before;
            for (const LaidOutControl& c : reference.layouts[m]) before[c.name] = c;
            for (const LaidOutControl& c : shown.layouts[m]) {
                if (spansTheScreen(c, all)) continue;
                const LaidOutControl& b = before[c.name];
                EXPECT_EQ(c.left, b.left + shift) << c.name;
                EXPECT_EQ((std::array<long, 3>{c.top, c.width, c.height}),
                          (std::array<long, 3>{b.top, b.width, b.height}))
                    << c.name;
            }
        }
    }
}

// The places and sizes the replay printed (tests/scripts/table-*.layout): at
// 1600 x 900 the table laid out as it is, at 1920 x 1080 and 2560 x 1440 the
// screen of their shape 978 pixels high drawn larger.
TEST_F(TableShapes, EveryPlaceAndSizeStaysAsRecorded) {
    for (Screen screen : {Screen{1600, 900}, Screen{1920, 1080}, Screen{2560, 1440}}) {
        for (const auto& [s, file] :
             {std::pair{&kScenarios[0], "solo"}, {&kScenarios[1], "four"}}) {
            SCOPED_TRACE(std::string(s->name) + " on " + screen.text());
            const Replayed now = replay(*s, screen);
            std::vector<std::string> shown;
            for (const auto& layout : now.layouts) {
                for (const LaidOutControl& c : layout) shown.push_back(harness::formatLayout(c));
            }
            const std::vector<std::string> before = linesOf(
                std::string(PONTIVAR_SCRIPTS) + "/table-" + file + "-" + screen.text() + ".layout");
            ASSERT_FALSE(before.empty());
            EXPECT_EQ(shown, before);
        }
    }
}

// At 3840 x 2160 the cards once grew 2.3 times for a screen twice as large:
// the players' cards ran off the bottom and the dealer's covered the
// insurance banner. A screen taller than the tallest laid out as it is shows,
// at every moment, the screen of its shape at that height, each control
// larger by the ratio of the heights, up to the rounding of both to whole
// pixels and of that screen's width.
TEST_F(TableShapes, ATallScreenShowsTheScreenOfItsShapeAtTheTallestEnlarged) {
    constexpr int kTallest = plat::kTallestScreenLaidOut;
    const struct {
        Screen tall;
        Screen atTallest;
    } pairs[] = {{{3840, 2160}, {1739, kTallest}},
                 {{2880, 2160}, {1304, kTallest}},
                 {{2560, 1600}, {1565, kTallest}},
                 {{2560, 1440}, {1739, kTallest}},
                 {{1920, 1080}, {1739, kTallest}}};
    for (const Scenario* s : {&kScenarios[0], &kScenarios[1], &kAroundTheTable}) {
        for (const auto& pair : pairs) {
            SCOPED_TRACE(std::string(s->name) + " on " + pair.tall.text());
            const Replayed tall = replay(*s, pair.tall);
            const Replayed reference = replay(*s, pair.atTallest);
            EXPECT_EQ(tall.transcript, reference.transcript);
            expectEachMomentHeard(*s, tall);
            ASSERT_EQ(reference.layouts.size(), s->moments.size());
            ASSERT_EQ(tall.layouts.size(), reference.layouts.size());
            const double f = static_cast<double>(pair.tall.height) / pair.atTallest.height;
            // Each edge rounded once at each size, and the smaller screen's
            // width, which centres the table, to whole pixels.
            const double slack = f + 0.5;
            for (size_t m = 0; m < tall.layouts.size(); ++m) {
                SCOPED_TRACE(std::string("at \"") + s->moments[m] + "\"");
                const auto& big = tall.layouts[m];
                const auto& small = reference.layouts[m];
                ASSERT_EQ(big.size(), small.size());
                for (size_t i = 0; i < big.size(); ++i) {
                    const LaidOutControl& b = big[i];
                    const LaidOutControl& a = small[i];
                    ASSERT_EQ(b.name, a.name) << "the same controls, in the same order";
                    const std::array<long, 4> bigEdges{b.left, b.top, b.left + b.width,
                                                       b.top + b.height};
                    const std::array<long, 4> edges{a.left, a.top, a.left + a.width,
                                                    a.top + a.height};
                    for (size_t e = 0; e < 4; ++e) {
                        EXPECT_NEAR(static_cast<double>(bigEdges[e]),
                                    f * static_cast<double>(edges[e]), slack)
                            << b.name << " edge " << e;
                    }
                }
            }
        }
    }
}

// A game started on `screen` in this process, laid out as it is up to
// `tallest` pixels of height.
std::unique_ptr<harness::Harness> startedOn(Screen screen, int tallest) {
    harness::Options o;
    o.screenWidth = screen.width;
    o.screenHeight = screen.height;
    o.tallestScreenLaidOut = tallest;
    auto h = std::make_unique<harness::Harness>(o);
    h->start();
    return h;
}

// Plays the scenario; `atLayout` is called at each of its moments.
void playMoments(const Scenario& s, harness::Harness& h, const std::function<void()>& atLayout) {
    std::istringstream script(s.script);
    std::ostringstream heard;
    std::ostringstream errors;
    std::string piece;
    for (std::string line; std::getline(script, line);) {
        if (line != "layout") {
            piece += line + "\n";
            continue;
        }
        std::istringstream part(piece);
        ASSERT_EQ(harness::runScript(part, heard, errors, h), 0) << errors.str();
        piece.clear();
        atLayout();
    }
}

// The layouts of a scenario played in this process on `screen`, laid out as
// it is up to `tallest` pixels of height.
std::vector<std::vector<LaidOutControl>> layoutsInProcess(const Scenario& s, Screen screen,
                                                          int tallest) {
    const auto h = startedOn(screen, tallest);
    std::vector<std::vector<LaidOutControl>> layouts;
    playMoments(s, *h, [&] {
        layouts.push_back(
            harness::visibleLayout(h->form->ctl.Controls, screen.width, screen.height));
    });
    return layouts;
}

// Laid out as it is on a big screen, the dealer's cards reach down to the
// pool's chip count (at 4K it read "0 chips" for 90): the count stays in
// front of them. Such screens are now drawn larger from the tallest laid out
// as it is, where the cards end above the count.
TEST_F(TableShapes, TheChipCountIsReadInFrontOfTheDealersCards) {
    for (Screen screen : {Screen{2880, 2160}, Screen{3840, 2160}}) {
        SCOPED_TRACE(screen.text());
        const auto settled = layoutsInProcess(kScenarios[1], screen, screen.height);
        ASSERT_EQ(settled.size(), 3u);
        const auto& layout = settled[2];
        size_t pool = layout.size();
        for (size_t i = 0; i < layout.size(); ++i) {
            if (layout[i].name == "lblAmt(0)") pool = i;
        }
        ASSERT_LT(pool, layout.size());
        int reaching = 0;
        for (size_t i = 0; i < layout.size(); ++i) {
            if (layout[i].name.rfind("imgCard(", 0) != 0 || !overlap(layout[i], layout[pool])) {
                continue;
            }
            ++reaching;
            EXPECT_LT(i, pool) << layout[i].name << " is drawn over the chip count";
        }
        EXPECT_GT(reaching, 0) << "the dealer's cards reach the count at this size";

        const auto drawnLarger =
            layoutsInProcess(kScenarios[1], screen, plat::kTallestScreenLaidOut);
        ASSERT_EQ(drawnLarger.size(), 3u);
        const auto& shown = drawnLarger[2];
        for (const LaidOutControl& pool : shown) {
            if (pool.name != "lblAmt(0)") continue;
            for (const LaidOutControl& c : shown) {
                if (c.name.rfind("imgCard(", 0) == 0) {
                    EXPECT_FALSE(overlap(c, pool)) << c.name;
                }
            }
        }
    }
}

// Cards of the opening deal by the table's arithmetic: card width w = ((W -
// 3000) / 4) - 900 and height 1.5 w, a seat's cards centred on its caption
// 300 below its bet label, the dealer's either side of the middle. Both
// screens laid out as they are, 1080 pixels high.
TEST(TableShapesDeal, CardsOfTheDealOnA4By3ScreenAndAWiderOne) {
    std::map<int, std::array<float, 4>> at4By3;
    for (Screen screen : {Screen{1440, 1080}, Screen{1920, 1080}}) {
        SCOPED_TRACE(screen.text());
        harness::Options o;
        o.screenWidth = screen.width;
        o.screenHeight = screen.height;
        o.tallestScreenLaidOut = 1080;
        harness::Harness h(o);
        h.start();
        h.tick();
        h.waitForPlayer();
        Blackjack& g = *h.form;
        g.table.european = false;
        g.table.bet = {10, 10, 10, 10, 0};
        for (int i = 1; i <= 52; ++i) g.table.shoe[static_cast<size_t>(i)] = "5d";
        g.table.shoe[5] = "9c";  // the dealer's up card: no insurance
        g.table.shoePosition = 0;
        g.flow.mode = OpeningScreen;
        g.newround();
        h.waitForPlayer();
        h.key(vk::Enter);
        h.waitForPlayer();
        ASSERT_EQ(g.flow.mode, PlayerTurn);

        if (screen.width == 1440) {
            const long W = 1440 * 15;
            const long u = (W - 3000) / 4;  // the seats' column
            const long w = u - 900;
            // Hand 1's cards have moved for its turn; the others lie as dealt.
            for (int hand = 2; hand <= 4; ++hand) {
                const long caption = (u + 600) * (hand - 1) + 600;
                const plat::Control& betLabel = g.ctl.lblBet(hand - 1);
                const auto left = static_cast<float>((u - w) / 2 + caption - 300);
                const float top =
                    static_cast<float>(plat::CInt(betLabel.Top + betLabel.Height + 300.0));
                for (int card : {hand, hand + 5}) {
                    const plat::Control& c = g.ctl.imgCard(card);
                    EXPECT_EQ((std::array<float, 4>{c.Left, c.Top, c.Width, c.Height}),
                              (std::array<float, 4>{left + (card > 5 ? 600.f : 0.f), top,
                                                    static_cast<float>(w), 1.5f * w}))
                        << "card " << card;
                }
            }
            EXPECT_FLOAT_EQ(g.ctl.imgCard(5).Left, W / 2 - w - 150);
            EXPECT_FLOAT_EQ(g.ctl.imgCard(10).Left, W / 2 + 150);
            EXPECT_FLOAT_EQ(g.ctl.imgCard(5).Top, 600);
        }
        // On the wider screen every card is the 4:3 card, moved to the middle.
        const float shift = (screen.width - 1440) * 15 / 2.f;
        for (int card = 1; card <= 10; ++card) {
            const plat::Control& c = g.ctl.imgCard(card);
            const std::array<float, 4> place{c.Left - shift, c.Top, c.Width, c.Height};
            if (screen.width == 1440) {
                at4By3[card] = place;
            } else {
                EXPECT_EQ(place, at4By3[card]) << "card " << card;
            }
        }
    }
}

// Plays the scenario on a canvas of the screen's size; `look` is given each
// moment as the window draws it, and the game as it stands.
void drawMoments(const Scenario& s, Screen screen,
                 const std::function<void(const QImage&, const Blackjack&)>& look) {
    const auto h = startedOn(screen, plat::kTallestScreenLaidOut);
    plat::Canvas canvas(h->form->ctl.Controls);
    canvas.resize(screen.width, screen.height);
    playMoments(s, *h, [&] {
        const QImage shot = canvas.grab().toImage();
        ASSERT_EQ(shot.size(), QSize(screen.width, screen.height));
        look(shot, *h->form);
    });
}

// The same moments drawn by the real canvas, saved for a look
// (build/tests/screenshots/shape-*.png): the table's green shows either side
// of the table on a wide screen, and the cards stand on the screen.
TEST(TableShapesScreenshots, EachMomentOnEachShape) {
    QDir().mkpath(PONTIVAR_SCREENSHOTS);
    const QColor tableGreen(0, 64, 0);
    for (Screen screen :
         {Screen{1440, 1080}, Screen{1920, 1080}, Screen{1920, 1200}, Screen{2560, 1080},
          Screen{2560, 1440}, Screen{2880, 2160}, Screen{3840, 2160}}) {
        for (const Scenario& s : kScenarios) {
            SCOPED_TRACE(std::string(s.name) + " on " + screen.text());
            int moment = 0;
            drawMoments(s, screen, [&](const QImage& shot, const Blackjack& game) {
                const QString name = QString("%1/shape-%2-%3-%4.png")
                                         .arg(PONTIVAR_SCREENSHOTS)
                                         .arg(s.name == kScenarios[0].name ? "solo" : "four")
                                         .arg(++moment)
                                         .arg(QString::fromStdString(screen.text()));
                EXPECT_TRUE(shot.save(name));
                // Twips to pixels as the window draws the table surface.
                const float across = static_cast<float>(screen.width) / game.ctl.picbox->Width;
                const float down = static_cast<float>(screen.height) / game.ctl.picbox->Height;
                for (int card = 1; card <= 60; ++card) {
                    const plat::Control& c = game.ctl.imgCard(card);
                    if (!c.Visible) continue;
                    const int x = static_cast<int>((c.Left + c.Width / 2) * across);
                    const int y = static_cast<int>((c.Top + c.Height / 2) * down);
                    ASSERT_TRUE(shot.rect().contains(x, y)) << "card " << card;
                    EXPECT_NE(shot.pixelColor(x, y), tableGreen) << "card " << card;
                }
                if (screen.width * 3 > screen.height * 4) {
                    EXPECT_EQ(shot.pixelColor(screen.width - 10, screen.height * 3 / 4), tableGreen)
                        << "the green beside the table";
                }
            });
        }
    }
}

// Drawn, too, a 3840 x 2160 screen is the 2560 x 1440 one enlarged: brought
// back down to that size, each moment's picture differs from it by no more
// than smoothing does (cards, captions, fonts and lines alike).
TEST(TableShapesScreenshots, A3840By2160ScreenDrawsThe2560By1440TableEnlarged) {
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.name);
        std::vector<QImage> reference;
        drawMoments(s, {2560, 1440},
                    [&](const QImage& shot, const Blackjack&) { reference.push_back(shot); });
        size_t moment = 0;
        drawMoments(s, {3840, 2160}, [&](const QImage& shot, const Blackjack&) {
            ASSERT_LT(moment, reference.size());
            const QImage down =
                shot.scaled(2560, 1440, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // About 0.2 to 0.5; the table laid out anew at 3840 x 2160 gave 10.
            EXPECT_LT(meanDifference(down, reference[moment]), 2) << "moment " << moment + 1;
            ++moment;
        });
        EXPECT_EQ(moment, reference.size());
    }
}

// The menu's lists grow with the screen's height, as the table's fonts do;
// the menu label keeps its 300 twips of the corner, which the table's
// surface draws larger on a screen taller than 978 pixels; the lists open
// beside the label at any size. Sizes are compared as the window shows them.
TEST(TableShapesScreenshots, TheMenuLabelKeepsItsCornerAndItsListsGrowWithTheScreen) {
    QDir().mkpath(PONTIVAR_SCREENSHOTS);
    std::map<int, std::array<float, 3>> sizes;  // by screen height: label, label font, list font
    for (Screen screen : {Screen{1024, 768}, Screen{3840, 2160}}) {
        SCOPED_TRACE(screen.text());
        harness::Options o;
        o.screenWidth = screen.width;
        o.screenHeight = screen.height;
        harness::Harness h(o);
        h.start();
        h.tick();
        const FormControls& c = h.form->ctl;
        ASSERT_TRUE(h.click("lblMenu"));
        ASSERT_TRUE(h.click("lstMenu", 0));
        ASSERT_TRUE(c.lstMenu2->Visible);
        plat::Canvas canvas(h.form->ctl.Controls);
        canvas.resize(screen.width, screen.height);
        const QString name = QString("%1/shape-menu-%2.png")
                                 .arg(PONTIVAR_SCREENSHOTS)
                                 .arg(QString::fromStdString(screen.text()));
        ASSERT_TRUE(canvas.saveScreenshot(name));
        EXPECT_FLOAT_EQ(c.lblMenu->Width, c.lblMenu->Height) << "the label stays square";
        EXPECT_GT(c.lstMenu2->Left, c.lstMenu->Left + c.lstMenu->Width);
        const float shown = static_cast<float>(screen.height) / c.picbox->Height;
        sizes[screen.height] = {c.lblMenu->Height * shown, c.lblMenu->FontSize() * shown,
                                c.lstMenu->FontSize() * shown};
    }
    const float drawnLarger = 2160.f / plat::kTallestScreenLaidOut;
    EXPECT_FLOAT_EQ(sizes[768][0], 300.f / 15) << "the label, in pixels";
    EXPECT_FLOAT_EQ(sizes[2160][0] / sizes[768][0], drawnLarger);
    EXPECT_FLOAT_EQ(sizes[2160][1] / sizes[768][1], drawnLarger);
    EXPECT_FLOAT_EQ(sizes[2160][2] / sizes[768][2], 2160.f / 768.f) << "the lists' font";
}

}  // namespace
