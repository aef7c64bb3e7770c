/*
 * Starts the game through the harness with chosen options and checks what start-up leaves behind.
 * It covers the default table, flow and voice values, and voice settings read back from stored
 * text and clamped. It also covers the StartupError thrown without a voice or a user folder, the
 * check for another running copy, and where the title screen puts its pictures. Layout values use
 * 15 units per screen pixel, so a 1280-pixel width gives a 19200-wide splash.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "game_fixture.h"

namespace {

// Builds a harness from the options and runs its start step before returning it, so callers get a
// started game.
std::unique_ptr<harness::Harness> started(harness::Options o) {
    auto h = std::make_unique<harness::Harness>(std::move(o));
    h->start();
    return h;
}

TEST(Startup, AFirstStartHasTheDefaults) {
    auto h = started({});
    const Blackjack& g = *h->form;
    EXPECT_EQ(g.flow.mode, Startup);
    EXPECT_EQ(g.table.deckCount, 1);
    EXPECT_EQ(g.table.playerMode, SinglePlayer);
    EXPECT_TRUE(g.table.european);
    EXPECT_EQ(g.table.shoePosition, kShoeSize);
    EXPECT_FALSE(g.flow.canResume);
    EXPECT_EQ(g.flow.helpPage, 0);
    EXPECT_EQ(g.engine.voiceIndex, 0);
    EXPECT_EQ(g.engine.speechSpeed, 2);
    // Speed step 2 gives voice rate 0. The stored-settings cases show step 4 giving 4 and step 0
    // giving -4, so each step moves the rate by 2.
    EXPECT_EQ(h->voice.rate(), 0);
    EXPECT_EQ(h->voice.volume(), 100);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(g.table.chips[i], 100);
        EXPECT_EQ(g.table.bet[i], 10);
    }
    // Row 0 and column 0 are never read; only columns 1 and 2 of rows 1 to 4 are compared.
    const int menu[5][3] = {{}, {0, 2, 0}, {0, 5, 0}, {0, 12, 0}, {0, 15, 0}};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(g.flow.menuOption[r][1], menu[r][1]);
        EXPECT_EQ(g.flow.menuOption[r][2], menu[r][2]);
    }
    EXPECT_EQ(g.engine.speechQueue,
              "Pontivar, from Tovrik Software. Press function key F 9 to start a new game or "
              "function key F 1 for help. ");
    EXPECT_EQ(g.flow.lastPrompt,
              "Press function key F 9 to start a new game or function key F 1 for help. ");
    // The temp folder is the harness folder and ends in a slash, so effect file names can be
    // appended directly, as the sound tests check.
    EXPECT_EQ(g.engine.tempFolder, h->folder());
    EXPECT_EQ(g.engine.tempFolder.back(), '/');
}

TEST(Startup, StoredVoiceSettingsAreAppliedAndChecked) {
    struct Case {
        const char* voice;
        const char* speed;
        int voiceIndex;
        int selected;
        int speedStep;
        int rate;
    } cases[] = {
        {"1", "4", 1, 1, 4, 4},           {"2", "0", 2, 2, 0, -4},
        {"3", "2", 0, 0, 2, 0},       // as many as there are voices: the first
        {"-2", "2", -2, 0, 2, 0},     // below 0: the first voice stays selected
        {"one", "fast", 0, 0, 2, 0},  // not whole numbers: the defaults
        {"1", "9", 1, 1, 2, 0},       // a speed the game never stores: normal
        {"99999999999", "2", 0, 0, 2, 0},
    };
    // The stored voice index is kept even when out of range, as -2 is, while the selected voice
    // falls back to the first. "3" counts as out of range for the harness voices and becomes 0,
    // and text or an overflowing number leaves both defaults. A speed outside 0 to 4, such as 9,
    // gives step 2 and rate 0.
    for (const Case& c : cases) {
        harness::MemorySettings settings;
        // Values go in as text, the way stored settings are read back.
        settings.SaveSetting("Tovrik", "R58", "Voice", c.voice);
        settings.SaveSetting("Tovrik", "R58", "Speed", c.speed);
        harness::Options o;
        o.settings = &settings;
        auto h = started(o);
        EXPECT_EQ(h->form->engine.voiceIndex, c.voiceIndex) << c.voice;
        EXPECT_EQ(h->voice.selected(), c.selected) << c.voice;
        EXPECT_EQ(h->form->engine.speechSpeed, c.speedStep) << c.speed;
        EXPECT_EQ(h->voice.rate(), c.rate) << c.speed;
    }
}

TEST(Startup, StopsWithAClearMessageWithoutAVoiceOrAFolder) {
    harness::Options noVoice;
    noVoice.voiceNames = {};
    harness::Harness a(noVoice);
    EXPECT_THROW(a.start(), StartupError);

    harness::Options noFolder;
    noFolder.userFolder = "";
    harness::Harness b(noFolder);
    // The folder is also cleared on the services, so start-up has no folder from either source;
    // the message it throws must mention folder.
    b.services->userFolder.clear();
    try {
        b.start();
        FAIL() << "start-up went on without a folder";
    } catch (const StartupError& e) {
        EXPECT_NE(std::string(e.what()).find("folder"), std::string::npos);
    }
}

TEST(Startup, AnotherCopyRunningEndsThisOne) {
    harness::Harness h;
    // Passing true reports another copy running, and initialisation returns false; with false it
    // carries on.
    EXPECT_FALSE(h.form->Form_Initialize(true));
    EXPECT_TRUE(h.form->Form_Initialize(false));
}

TEST(Startup, TheTitleScreenOnA1024By768Screen) {
    harness::Options o;
    o.screenWidth = 1024;
    o.screenHeight = 768;
    for (bool resume : {false, true}) {
        auto h = std::make_unique<harness::Harness>(o);
        h->start();
        Blackjack& g = *h->form;
        g.flow.canResume = resume;
        g.openingscreen();
        const FormControls& c = g.ctl;
        // The keys are three times as wide as high: 3379 / 3 = 1126.33. They sit inside shpOff at
        // left 11531, stacked 1276 apart from 6340.
        EXPECT_FLOAT_EQ(c.imgKey(0).Width, 3379);
        EXPECT_NEAR(c.imgKey(0).Height, 1126.33, 0.01);
        EXPECT_FLOAT_EQ(c.shpOff->Left, 11381);
        EXPECT_FLOAT_EQ(c.shpOff->Top, 6115);
        EXPECT_FLOAT_EQ(c.shpOff->Width, 3679);
        EXPECT_FLOAT_EQ(c.shpOff->Height, 5405);
        const float tops[] = {6340, 7616, 8892, 10168};
        for (int i = 0; i <= 3; ++i) {
            EXPECT_FLOAT_EQ(c.imgKey(i).Left, 11531);
            EXPECT_FLOAT_EQ(c.imgKey(i).Top, tops[i]);
            EXPECT_TRUE(c.imgKey(i).Visible);
        }
        EXPECT_FLOAT_EQ(c.imgSplash->Width, 15360);
        EXPECT_FLOAT_EQ(c.imgSplash->Height, 12672);
        // Only a resumable game shows the fifth key and a prompt about the enter key. That key is
        // 1.2 times the others: 3379 × 1.2 = 4054.8 by 1351.6.
        EXPECT_EQ(c.imgKey(4).Visible, resume);
        if (resume) {
            EXPECT_NEAR(c.imgKey(4).Width, 4054.8, 0.01);
            EXPECT_NEAR(c.imgKey(4).Height, 1351.6, 0.01);
            EXPECT_FLOAT_EQ(c.imgKey(4).Left, 6144);
            EXPECT_NEAR(c.imgKey(4).Top, 10168.4, 0.01);
            EXPECT_EQ(g.flow.lastPrompt,
                      "Press the enter key to resume the previous game, of function key F9 to "
                      "start a new one. ");
        } else {
            EXPECT_EQ(g.flow.lastPrompt,
                      "Press function key F 9 to start a new game, or function key F 1 for help.");
        }
    }
}

// A wide screen once stretched the title picture sideways and sized the keys
// from its width, so that they covered the end of the title. It shows the
// title screen of the 4:3 screen of its height in its middle, every picture
// the same size.
TEST(Startup, AWideScreenShowsThe4By3TitleScreenInItsMiddle) {
    // Lays out a title screen 960 pixels high at the given width, with the resume key shown. It
    // returns each visible control's left, top, width and height by name.
    auto titleScreen = [](int width) {
        harness::Options o;
        o.screenWidth = width;
        o.screenHeight = 960;
        auto h = started(o);
        Blackjack& g = *h->form;
        g.flow.canResume = true;
        g.openingscreen();
        std::map<std::string, const plat::Control*> shown = {{"imgSplash", g.ctl.imgSplash},
                                                             {"shpOff", g.ctl.shpOff}};
        for (int i = 0; i <= 4; ++i) shown["imgKey" + std::to_string(i)] = &g.ctl.imgKey(i);
        std::map<std::string, std::array<float, 4>> boxes;
        for (const auto& [name, c] : shown) {
            EXPECT_TRUE(c->Visible) << name;
            boxes[name] = {c->Left, c->Top, c->Width, c->Height};
        }
        return boxes;
    };
    const auto square = titleScreen(1280);
    // 1280 by 960 is the 4:3 screen; its splash starts at the corner and is 1280 × 15 = 19200
    // wide.
    EXPECT_EQ(square.at("imgSplash"), (std::array<float, 4>{0, 0, 19200, 15840}));
    for (int width : {1708, 2240}) {
        SCOPED_TRACE(width);
        // For 1708 pixels the shift is (1708 - 1280) × 15 / 2 = 3210, and for 2240 it is 7200.
        // Every box, moved left by that, must equal the 4:3 box, with tops and sizes untouched.
        const float shift = static_cast<float>(width - 1280) * 15 / 2;
        for (const auto& [name, box] : titleScreen(width)) {
            const std::array<float, 4> moved = {box[0] - shift, box[1], box[2], box[3]};
            EXPECT_EQ(moved, square.at(name)) << name;
        }
    }
}

}  // namespace
