/*
 * Checks the sound effects the game hands to the harness player. A named effect plays the file of
 * that exact name from the engine's temp folder, and the outcome effect "4" picks one of four
 * variants evenly. The preferences switch stops every effect. Each check reads the newest pair in
 * h->sound.played, which holds a path and a wait flag.
 */
#include <gtest/gtest.h>

#include <map>

#include "game_fixture.h"

namespace {

class SoundEffectsTest : public GameTest {
protected:
    // Keeps what follows the last slash, so a path ending in /card.wav gives card.wav. With no
    // slash, npos + 1 wraps to 0 and the whole path comes back.
    std::string file(size_t i) const {
        const std::string& path = h->sound.played.at(i).first;
        return path.substr(path.find_last_of('/') + 1);
    }
};

TEST_F(SoundEffectsTest, NamedEffectsPlayUnderTheirOwnNameAndOnlyTheRiffleDoesNotWait) {
    const struct {
        const char* name;
        const char* file;
        bool wait;
    } cases[] = {{"limit", "limit.wav", true},
                 {"card", "card.wav", true},
                 {"ripple", "ripple.wav", false},
                 {"Ripple", "Ripple.wav", true}};
    // Lookup is case-sensitive: ripple plays without waiting, Ripple waits like the rest.
    for (const auto& c : cases) {
        game().playit2(c.name);
        EXPECT_EQ(file(h->sound.played.size() - 1), c.file);
        EXPECT_EQ(h->sound.played.back().second, c.wait) << c.name;
        // rfind starting at 0 returns 0 only when the path begins with the temp folder.
        EXPECT_EQ(h->sound.played.back().first.rfind(game().engine.tempFolder, 0), 0u);
    }
    game().playit();
    EXPECT_EQ(file(h->sound.played.size() - 1), "card.wav");
    EXPECT_TRUE(h->sound.played.back().second);
}

TEST_F(SoundEffectsTest, OutcomeSoundsPickEachOfFourVariantsAlike) {
    std::map<std::string, int> counts;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        game().playit2("4");
        const std::string played = file(h->sound.played.size() - 1);
        ASSERT_EQ(played.substr(played.size() - 4), ".wav");
        counts[played.substr(0, played.size() - 4)] += 1;
    }
    ASSERT_EQ(counts.size(), 4u);
    for (const auto& [name, n] : counts) {
        EXPECT_TRUE(name == "4-1" || name == "4-2" || name == "4-3" || name == "4-4") << name;
        // 4000 / 4 = 1000 expected per variant, allowing 4000 / 16 = 250 either way.
        EXPECT_NEAR(n, draws / 4, draws / 16) << name;
    }
}

TEST_F(SoundEffectsTest, TheOffSwitchSilencesEveryEffect) {
    // Setting preferences[1] to 1 must stop both playit2 and the no-argument playit from recording
    // anything.
    game().flow.preferences[1] = 1;
    game().playit2("3");
    game().playit();
    EXPECT_TRUE(h->sound.played.empty());
}

}  // namespace
