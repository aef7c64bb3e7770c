#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/files/resources.h"
#include "round_fixture.h"

namespace {

class HelpPagesTest : public GameTest {
protected:
    // The first line of what was last said: a page's spoken title.
    std::string lastTitle() {
        const std::string text = h->transcript.texts("say").back();
        return text.substr(0, text.find('\r'));
    }
};

TEST_F(HelpPagesTest, TheCoverComesOnceThenThePagesGoRound) {
    settle(OpeningScreen);
    const char* titles[] = {"Tove rik Pontivar.",
                            "Page 1. Introduction.",
                            "Page 2. Rules of the game.",
                            "Page 3. Playing the game.",
                            "Page 4. Insurance.",
                            "Page 5. European and American versions.",
                            "Page 6. Function Keys.",
                            "Page 7. Basic strategy and tips.",
                            "Page 8. Advanced strategies: Card Counting.",
                            "Page 1. Introduction.",
                            "Page 2. Rules of the game."};
    for (const char* title : titles) {
        h->key(vk::F1);
        h->waitForPlayer();
        EXPECT_EQ(lastTitle(), title);
        EXPECT_EQ(game().flow.mode, Help);
    }
    EXPECT_EQ(game().ctl.imgHelp->Picture, game().engine.tempFolder + "help2.gif");
}

TEST_F(HelpPagesTest, EscapeReturnsToThePhaseBeneathWithItsPrompt) {
    struct Case {
        int mode;
        const char* prompt;  // what is heard after leaving help
    } cases[] = {
        {OpeningScreen,
         "Press function key F 9 to start a new game, or function key F 1 for help."},
        {Betting, "Use the arrow keys to place your bets"},
    };
    for (const Case& c : cases) {
        settle(c.mode);
        game().flow.lastPrompt = c.prompt;
        h->key(vk::F1);
        h->key(vk::F1);
        h->key(vk::Escape);
        h->waitForPlayer();
        EXPECT_EQ(game().flow.mode, c.mode);
        EXPECT_FALSE(game().ctl.imgHelp->Visible);
        EXPECT_EQ(said().back(), c.prompt);
    }
}

TEST_F(HelpPagesTest, PagesTurnedAfterLeavingGoOnWhereTheyStopped) {
    settle(Betting);
    game().flow.helpPage = 2;
    h->key(vk::F1);
    h->key(vk::F1);
    h->key(vk::F1);
    h->key(vk::Escape);
    h->key(vk::F1);
    EXPECT_EQ(game().flow.helpPage, 6) << "page 5 was shown";
}

TEST(HelpPageLayout, KeysAtTheBottomCornersAndTheMenuLabelInFront) {
    harness::Options o;
    o.screenWidth = 1280;  // 19200 twips, laid out as it is
    o.screenHeight = 1024;
    o.tallestScreenLaidOut = 1024;
    harness::Harness h(o);
    h.start();
    h.tick();
    h.key(vk::F1);
    const FormControls& c = h.form->ctl;
    EXPECT_FLOAT_EQ(c.imgKey(0).Width, 4224);
    EXPECT_FLOAT_EQ(c.imgKey(0).Left, 600);
    EXPECT_FLOAT_EQ(c.imgKey(1).Left, 14376);
    for (int i : {0, 1}) {
        EXPECT_FLOAT_EQ(c.imgKey(i).Top + c.imgKey(i).Height, 1024 * 15 - 600);
        EXPECT_TRUE(c.imgKey(i).Visible);
    }
    EXPECT_EQ(c.imgKey(0).Picture, h.folder() + "fNP-0.gif");
    EXPECT_EQ(c.imgKey(1).Picture, h.folder() + "fEH-0.gif");
    const auto& stack = c.Controls.stacking();
    ASSERT_GE(stack.size(), 4u);
    EXPECT_EQ(stack[stack.size() - 1], c.lblMenu);
    EXPECT_EQ(stack[stack.size() - 2], &c.imgKey(1));
    EXPECT_EQ(stack[stack.size() - 3], &c.imgKey(0));
    EXPECT_EQ(stack[stack.size() - 4], c.imgHelp);
    EXPECT_FLOAT_EQ(c.imgHelp->Width, 1280 * 15);
}

// On a screen wider than 4:3 the page is the 4:3 screen's page of the same
// height in the middle, its keys with it, as the title screen stands: its
// letters keep their proportions and the keys stay in the page's green band.
// On a 3840 x 2160 screen, which is drawn larger, the same holds in its twips.
TEST(HelpPageLayout, AWideScreenShowsThe4By3PageOfItsHeightInItsMiddle) {
    const auto page = [](int width, int height) {
        harness::Options o;
        o.screenWidth = width;
        o.screenHeight = height;
        harness::Harness h(o);
        h.start();
        h.tick();
        h.key(vk::F1);
        const FormControls& c = h.form->ctl;
        std::vector<std::array<float, 4>> boxes;
        for (const plat::Control* shown : {c.imgHelp, &c.imgKey(0), &c.imgKey(1)}) {
            EXPECT_TRUE(shown->Visible);
            boxes.push_back({shown->Left, shown->Top, shown->Width, shown->Height});
        }
        EXPECT_FLOAT_EQ(c.imgHelp->Height, c.picbox->Height);
        return std::pair{boxes, c.picbox->Width};
    };
    const struct {
        int width;
        int height;
        int squareWidth;  // the 4:3 screen of the same height
    } cases[] = {{1920, 1080, 1440}, {2560, 1080, 1440}, {2560, 1440, 1920}, {3840, 2160, 2880}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto [wide, wideWidth] = page(c.width, c.height);
        const auto [square, squareWidth] = page(c.squareWidth, c.height);
        const float shift = (wideWidth - squareWidth) / 2;
        ASSERT_EQ(wide.size(), square.size());
        for (size_t i = 0; i < wide.size(); ++i) {
            EXPECT_NEAR(wide[i][0] - shift, square[i][0], 1) << i;
            for (size_t e = 1; e < 4; ++e) EXPECT_NEAR(wide[i][e], square[i][e], 1) << i;
        }
        EXPECT_NEAR(wide[0][2] * 3, wide[0][3] * 4, 4) << "the page is 4:3";
    }
}

// Beside the page on a wide screen the table shows in its own colour, not
// the keys of the betting screen beneath, which run to the screen's edges;
// inverted with the table by F3, and gone with the page.
TEST(HelpPageLayout, BesideThePageTheTableShowsAndNothingOfThePhaseBeneath) {
    for (int width : {1280, 1920}) {
        SCOPED_TRACE(width);
        harness::Options o;
        o.screenWidth = width;
        o.screenHeight = 1024;
        harness::Harness h(o);
        h.start();
        h.tick();
        h.waitForPlayer();
        Blackjack& g = *h.form;
        g.flow.mode = OpeningScreen;
        g.newround();
        h.waitForPlayer();
        const FormControls& c = g.ctl;
        ASSERT_TRUE(c.lblOptMenu(2).Visible) << "the betting keys' captions";
        h.key(vk::F1);
        h.key(vk::F3);
        const plat::Control& surround = c.shpBar(0);
        if (width == 1280) {
            EXPECT_FALSE(surround.Visible) << "the page covers a 5:4 screen";
            continue;
        }
        ASSERT_TRUE(surround.Visible);
        EXPECT_EQ(
            (std::array<float, 4>{surround.Left, surround.Top, surround.Width, surround.Height}),
            (std::array<float, 4>{0, 0, c.picbox->Width, c.picbox->Height}));
        EXPECT_EQ(surround.FillStyle, 0);
        EXPECT_EQ(surround.FillColor, c.picbox->BackColor);
        EXPECT_EQ(c.picbox->BackColor, plat::rgb(255, 191, 255)) << "inverted";
        const auto& stack = c.Controls.stacking();
        const auto page = std::find(stack.begin(), stack.end(), c.imgHelp);
        ASSERT_NE(page, stack.begin());
        EXPECT_EQ(*(page - 1), &surround) << "just beneath the page, over all the rest";
        h.key(vk::Escape);
        EXPECT_EQ(g.flow.mode, Betting);
        EXPECT_FALSE(surround.Visible);
        EXPECT_TRUE(c.lblOptMenu(2).Visible);
    }
}

}  // namespace

namespace {

class KeyPictureClickTest : public GameTest {};

TEST_F(KeyPictureClickTest, APictureStandsForItsKeyInThePhaseAndShowsItPressed) {
    struct Case {
        int mode;
        int index;
        std::string stored;   // the key buffer afterwards
        const char* pressed;  // picture now on the clicked element, or null
    } cases[] = {
        {OpeningScreen, 0, "p0", nullptr},
        {OpeningScreen, 3, "{0", nullptr},
        {OpeningScreen, 4, "\r0", nullptr},
        {Betting, 0, "%0", "cl-1.gif"},
        {Insurance, 3, "(0", "cd-1.gif"},
        {OptionsMenu, 4, "\r0", "en-1.gif"},
        {NewGameDialog, 2, "&0", "cu-1.gif"},
        {RoundOver, 7, "\r0", nullptr},
        {Help, 0, "p0", "fNP-1.gif"},
        {Help, 1,
         "\x1b"
         "0",
         "fEH-1.gif"},
        // Pictures that stand for no key here do nothing at all.
        {Help, 2, "", nullptr},
        {PlayerTurn, 0, "", nullptr},
        {DealFirstCards, 4, "", nullptr},
        {Betting, 5, "", nullptr},
    };
    for (const Case& c : cases) {
        settle(c.mode);
        game().flow.keyBuffer.clear();
        const std::string before = game().ctl.imgKey(c.index).Picture;
        game().imgKey_Click(c.index);
        EXPECT_EQ(game().flow.keyBuffer, c.stored) << c.mode << "/" << c.index;
        const std::string expected =
            c.pressed != nullptr ? game().engine.tempFolder + c.pressed : before;
        EXPECT_EQ(game().ctl.imgKey(c.index).Picture, expected) << c.mode << "/" << c.index;
    }
}

TEST_F(KeyPictureClickTest, ClickingThroughHelpWithTheMouse) {
    settle(Betting);
    game().flow.lastPrompt = "Place your bets";
    h->key(vk::F1);
    ASSERT_TRUE(h->click("imgKey", 0));
    h->tick();
    EXPECT_EQ(game().flow.helpPage, 2);
    EXPECT_EQ(game().ctl.imgKey(0).Picture, game().engine.tempFolder + "fNP-0.gif")
        << "the next page shows the key unpressed again";
    ASSERT_TRUE(h->click("imgKey", 1));
    h->tick();
    EXPECT_EQ(game().flow.mode, Betting);
}

// The pages as the game reads them aloud, with their CR LF line ends.
std::string pageText(int page) {
    return plat::LoadResData("TEXT", "help" + std::to_string(page)).value_or("");
}

// "the left and right arrow keys to move between the hands" and the like:
// what the keys are for, with the keys named.
std::map<std::string, std::vector<std::string>> arrowKeySentences(const std::string& text) {
    static const std::string key = "(left|right|up|down)";
    static const std::regex sentence("the " + key + " and " + key + " arrow keys (to [a-z ]+)");
    std::map<std::string, std::vector<std::string>> keysFor;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), sentence);
         it != std::sregex_iterator(); ++it) {
        keysFor[(*it)[3]] = {(*it)[1], (*it)[2]};
    }
    return keysFor;
}

int keyCode(const std::string& name) {
    static const std::map<std::string, int> codes = {
        {"left", vk::Left}, {"right", vk::Right}, {"up", vk::Up}, {"down", vk::Down}};
    return codes.at(name);
}

enum class Where { Betting, HandTurn, InsuranceOffer };

class HelpKeysTest : public RoundTest {
protected:
    void goTo(Where where) {
        switch (where) {
            case Where::Betting:
                h->waitForPlayer();
                game().flow.mode = OpeningScreen;
                game().newround();
                h->waitForPlayer();
                break;
            case Where::HandTurn:
                // A pair against a 6: all five choices are offered.
                startRound({.bets = {10, 0, 0, 0}, .cards = {"8s", "6d", "8h"}});
                break;
            case Where::InsuranceOffer:
                startRound({.european = false,
                            .bets = {10, 10, 0, 0},
                            .cards = {"9s", "9c", "As", "7h", "7d", "5d"}});
                break;
        }
    }
    // The first phrase the key brings.
    std::string answerTo(int key) {
        mark = h->transcript.size();
        h->key(key);
        h->waitForPlayer();
        const std::vector<std::string> said = heard();
        return said.empty() ? "(nothing)" : said.front();
    }
};

// The help once told the player to move through a hand's choices with Up and
// Down, which say nothing there. Each sentence of pages 3 and 4 that names
// arrow keys is tried: its keys, pressed where it says, answer as it says.
TEST_F(HelpKeysTest, EveryArrowKeySentenceNamesTheKeysThatAnswer) {
    const struct Case {
        int page;
        const char* purpose;
        Where where;
        int before;  // a key that first selects what the sentence speaks of, or 0
        std::map<std::string, std::string> answers;  // by key, pressed in the order named
    } cases[] = {
        {3,
         "to move between the hands",
         Where::Betting,
         0,
         {{"left", "hand 4"}, {"right", "hand 1"}}},
        {3,
         "to raise or lower the bet on the hand you are on",
         Where::Betting,
         vk::Right,
         {{"up", "12"}, {"down", "10"}}},
        {3, "to move through them", Where::HandTurn, 0, {{"left", "Split"}, {"right", "Hit"}}},
        {4,
         "to choose a hand",
         Where::InsuranceOffer,
         0,
         {{"left", "hand 4"}, {"right", "hand 1"}}},
        {4,
         "to choose yes or no for that hand",
         Where::InsuranceOffer,
         vk::Right,
         {{"up", "yes"}, {"down", "no"}}},
    };
    std::map<int, std::set<std::string>> tried;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("page ") + std::to_string(c.page) + ", " + c.purpose);
        const auto sentences = arrowKeySentences(pageText(c.page));
        const auto found = sentences.find(c.purpose);
        ASSERT_NE(found, sentences.end()) << "the page no longer says what keys to use";
        tried[c.page].insert(c.purpose);

        h = std::make_unique<harness::Harness>();
        h->start();
        h->tick();
        goTo(c.where);
        if (c.before != 0) answerTo(c.before);
        for (const std::string& key : found->second) {
            const std::string answer = answerTo(keyCode(key));
            const auto expected = c.answers.find(key);
            if (expected == c.answers.end()) {
                ADD_FAILURE() << "the page names the " << key << " key, which answers: " << answer;
                continue;
            }
            EXPECT_EQ(answer.rfind(expected->second, 0), 0u)
                << "the " << key << " key answers: " << answer;
        }
    }
    for (int page : {3, 4}) {
        for (const auto& [purpose, keys] : arrowKeySentences(pageText(page))) {
            EXPECT_EQ(tried[page].count(purpose), 1u) << "page " << page << ": " << purpose;
        }
    }
}

// Page 3 lists a hand's first choices in the order the right arrow key goes
// through them.
TEST_F(HelpKeysTest, ThePlayingPageListsTheChoicesInTheOrderTheyCome) {
    std::vector<std::string> listed;
    std::istringstream lines(pageText(3));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(", ", 0) == 0) listed.push_back(line.substr(2, line.find(',', 2) - 2));
    }
    goTo(Where::HandTurn);
    std::vector<std::string> said;
    for (size_t i = 0; i < listed.size(); ++i) said.push_back(answerTo(vk::Right));
    EXPECT_EQ(said, listed);
    EXPECT_EQ(said.size(), 5u);
}

}  // namespace
