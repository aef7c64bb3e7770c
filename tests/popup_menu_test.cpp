/*
 * Checks the popup menu that opens on a click on lblMenu. It has a main list, lstMenu, and a
 * second list, lstMenu2, which shows help topics, voices or, after F4, the count. A main-list item
 * does not act at once: it puts its function key into flow.keyBuffer, as one character followed by
 * "0", and hides the list, leaving the phase to handle it. Help topics and voices act on their
 * click. settle puts the game in the phase a case needs before the menu opens.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using Phrases = std::vector<std::string>;

class PopupMenuTest : public GameTest {
protected:
    // Opens the menu and chooses item `item` of the main list.
    void choose(int item) {
        ASSERT_TRUE(h->click("lblMenu"));
        ASSERT_TRUE(h->click("lstMenu", item));
    }
};

TEST_F(PopupMenuTest, TheMainListOffersSetupOrHintByPhase) {
    settle(OpeningScreen);
    ASSERT_TRUE(h->click("lblMenu"));
    // A reference to the list, so the later check sees the items rebuilt on the second opening.
    const plat::Control& menu = *game().ctl.lstMenu;
    EXPECT_TRUE(menu.Visible);
    EXPECT_EQ(menu.items, (Phrases{"  Help", "  Change voice", "  Setup", "  Hi-Lo Count",
                                   "  New game", "  Quit"}));
    EXPECT_FLOAT_EQ(menu.Left, 0);
    settle(PlayerTurn);
    ASSERT_TRUE(h->click("lblMenu"));
    // The third item is Setup before play and Hint during the players' turn.
    EXPECT_EQ(menu.items[2], "  Hint");
}

TEST_F(PopupMenuTest, ItemsStoreTheirFunctionKeys) {
    const struct {
        int mode;
        int item;
        int key;
    } cases[] = {{OpeningScreen, 2, vk::F8},
                 {PlayerTurn, 2, vk::F2},
                 {Betting, 3, vk::F4},
                 {Betting, 4, vk::F9},
                 {RoundOver, 5, vk::F12}};
    for (const auto& c : cases) {
        settle(c.mode);
        // The buffer is emptied so it holds only this item's key.
        game().flow.keyBuffer.clear();
        choose(c.item);
        EXPECT_EQ(game().flow.keyBuffer, std::string(1, static_cast<char>(c.key)) + "0");
        EXPECT_FALSE(game().ctl.lstMenu->Visible);
    }
    settle(OpeningScreen);
    choose(2);
    // Setup only queues F8; a tick carries it out.
    h->tick();
    EXPECT_EQ(game().flow.mode, OptionsMenu) << "Setup opens the options menu";
}

TEST_F(PopupMenuTest, AHelpTopicOpensItsPage) {
    // List lines count from 0, so topic 2 shows help3.gif. Escape leaves the help page before the
    // next pass.
    for (auto [topic, next] : {std::pair{2, 4}, std::pair{7, 1}}) {
        settle(Betting);
        choose(0);
        const plat::Control& topics = *game().ctl.lstMenu2;
        ASSERT_TRUE(topics.Visible);
        ASSERT_EQ(topics.items.size(), 8u);
        EXPECT_EQ(topics.items[7], "8. Miscellaneous keys");
        ASSERT_TRUE(h->click("lstMenu2", topic));
        EXPECT_EQ(game().flow.mode, Help);
        EXPECT_EQ(game().ctl.imgHelp->Picture,
                  game().engine.tempFolder + "help" + std::to_string(topic + 1) + ".gif");
        EXPECT_FALSE(topics.Visible);
        EXPECT_EQ(game().flow.helpPage, next);
        h->key(vk::Escape);
    }
}

TEST_F(PopupMenuTest, MuteSilencesTheQueueUntilAVoiceIsChosen) {
    settle(Betting);
    choose(1);
    const plat::Control& voices = *game().ctl.lstMenu2;
    EXPECT_EQ(voices.items, (Phrases{"Mute", "Voice A", "Voice B", "Voice C"}));
    ASSERT_TRUE(h->click("lstMenu2", 0));
    EXPECT_EQ(said("say-sync"), Phrases{"voice set to mute"});
    EXPECT_TRUE(game().flow.voiceMuted);
    // Text put straight on the speech queue is not spoken over three ticks while muted.
    game().engine.speechQueue = "not heard";
    h->tick(3);
    EXPECT_TRUE(said().empty());
    choose(1);
    ASSERT_TRUE(h->click("lstMenu2", 2));
    EXPECT_FALSE(game().flow.voiceMuted);
    EXPECT_EQ(game().engine.voiceIndex, 1);
    EXPECT_EQ(h->voice.selected(), 1);
    h->waitForPlayer();
    EXPECT_EQ(said(), Phrases{"Voice changed to Voice B"});
}

TEST_F(PopupMenuTest, EnterInTheListCarriesOutTheItem) {
    settle(Betting);
    ASSERT_TRUE(h->click("lblMenu"));
    game().ctl.lstMenu->ListIndex = 5;
    game().Form_KeyDown(vk::Enter, 0);
    game().lstMenu_KeyDown(vk::Enter, 0);
    EXPECT_EQ(game().flow.keyBuffer, std::string(1, static_cast<char>(vk::F12)) + "0");
    ASSERT_TRUE(h->click("lblMenu"));
    game().ctl.lstMenu->ListIndex = 0;
    game().Form_KeyDown(vk::Enter, 0);
    game().lstMenu_KeyDown(vk::Enter, 0);
    EXPECT_EQ(game().flow.keyBuffer, "\r0") << "the Enter stays for the phase";
    EXPECT_FALSE(game().ctl.lstMenu->Visible);
}

TEST_F(PopupMenuTest, TheTableOrTheTitlePictureOrAnyKeyClosesTheLists) {
    // An empty target stands for a key press, Shift here, instead of a click.
    for (const char* target : {"picbox", "imgSplash", ""}) {
        settle(OpeningScreen);
        choose(0);
        ASSERT_TRUE(game().ctl.lstMenu2->Visible);
        if (std::string(target).empty()) {
            h->key(vk::Shift, 1);
        } else {
            ASSERT_TRUE(h->click(target));
        }
        EXPECT_FALSE(game().ctl.lstMenu->Visible) << target;
        EXPECT_FALSE(game().ctl.lstMenu2->Visible) << target;
    }
}

TEST_F(PopupMenuTest, AClickOnTheCountIsNoHelpTopic) {
    settle(Betting);
    choose(0);       // the main list's Help item stays highlighted
    h->key(vk::F4);  // closes the topics: the list was open
    h->key(vk::F4);
    ASSERT_TRUE(game().ctl.lstMenu2->Visible);
    ASSERT_TRUE(h->click("lstMenu2", 0));
    EXPECT_NE(game().flow.mode, Help);
    EXPECT_FALSE(game().ctl.lstMenu2->Visible);
    // A click below the popup's lines closes it too.
    h->key(vk::F4);
    ASSERT_TRUE(game().ctl.lstMenu2->Visible);
    ASSERT_TRUE(h->click("lstMenu2", -1, -1));
    EXPECT_FALSE(game().ctl.lstMenu2->Visible);
}

}  // namespace
