#include <gtest/gtest.h>

#include "game_fixture.h"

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
    o.screenWidth = 1280;  // 19200 twips
    o.screenHeight = 1024;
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

}  // namespace
