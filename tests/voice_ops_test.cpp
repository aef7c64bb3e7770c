/*
 * Tests of the voice and speed controls on a game settled at the betting screen: changing the
 * voice index and the speech speed, announcing the change, and clearing queued speech.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

class VoiceOpsTest : public GameTest {
protected:
    VoiceOpsTest() { settle(Betting); }
};

TEST_F(VoiceOpsTest, ChangeVoiceWrapsBothWays) {
    struct Case {
        int from;
        int backwards;
        int to;
    } cases[] = {
        {0, 0, 1},
        {2, 0, 0},
        {0, 1, 2},
        {1, 1, 0},
        // A stored negative voice number comes back into the list either way.
        {-3, 0, 2},
        {-3, 1, 2},
    };
    for (const Case& c : cases) {
        // The cases imply three voices: 2 forward wraps to 0, 0 backward to 2.
        game().engine.voiceIndex = c.from;
        game().changevoice(c.backwards);
        EXPECT_EQ(game().engine.voiceIndex, c.to) << c.from << "/" << c.backwards;
        // The voice object must agree with the engine's stored index.
        EXPECT_EQ(h->voice.selected(), c.to);
    }
}

TEST(VoiceOpsOneVoice, ChangingTheOnlyVoiceSelectsItAgain) {
    harness::Options o;
    o.voiceNames = {"Only"};
    harness::Harness h(o);
    h.start();
    for (int backwards : {0, 1}) {
        h.form->changevoice(backwards);
        EXPECT_EQ(h.form->engine.voiceIndex, 0);
        // Even with nothing else to pick, each change still announces the voice.
        EXPECT_EQ(h.transcript.texts("say").back(), "Voice changed to Only");
    }
}

TEST_F(VoiceOpsTest, SpeedCyclesUpwardsThroughFiveSteps) {
    const struct {
        int step;
        int rate;
        const char* name;
    } expected[] = {{3, 2, "fast"},
                    {4, 4, "very fast"},
                    {0, -4, "very slow"},
                    {1, -2, "slow"},
                    {2, 0, "normal"}};
    // Starting from 2 ("normal"), five presses come round to normal again.
    game().engine.speechSpeed = 2;
    for (const auto& e : expected) {
        game().changespeed();
        EXPECT_EQ(game().engine.speechSpeed, e.step);
        // The rate is twice the step's distance from 2: step 3 gives 2, step 0 gives -4.
        EXPECT_EQ(h->voice.rate(), e.rate);
        EXPECT_EQ(said().back(), std::string("Speed changed to ") + e.name);
    }
}

TEST_F(VoiceOpsTest, VoiceAndSpeedChangesDropWhatWasQueued) {
    game().engine.speechQueue = "a prompt";
    game().changespeed();
    EXPECT_EQ(game().engine.speechQueue, "");
    game().engine.speechQueue = "a prompt";
    game().changevoice(0);
    EXPECT_EQ(game().engine.speechQueue, "");
}

TEST_F(VoiceOpsTest, OnlyAsynchronousSpeechUsesUpTheSyncFlag) {
    struct Case {
        int before;
        bool sync;
        int after;
    } cases[] = {{1, false, 0}, {0, false, 0}, {-1, false, -1}, {1, true, 1}, {3, false, 2}};
    for (const Case& c : cases) {
        game().engine.speakSyncNext = c.before;
        if (c.sync) {
            game().sayit2("x");
        } else {
            game().sayit("x");
        }
        EXPECT_EQ(game().engine.speakSyncNext, c.after) << c.before << c.sync;
    }
}

}  // namespace
