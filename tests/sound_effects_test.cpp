#include <gtest/gtest.h>

#include <map>

#include "game_fixture.h"

namespace {

class SoundEffectsTest : public GameTest {
protected:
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
    for (const auto& c : cases) {
        std::string q = c.name;
        game().playit2(q);
        EXPECT_EQ(q, c.name);
        EXPECT_EQ(file(h->sound.played.size() - 1), c.file);
        EXPECT_EQ(h->sound.played.back().second, c.wait) << c.name;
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
        std::string q = "4";
        game().playit2(q);
        counts[q] += 1;
        EXPECT_EQ(file(h->sound.played.size() - 1), q + ".wav");
    }
    ASSERT_EQ(counts.size(), 4u);
    for (const auto& [name, n] : counts) {
        EXPECT_TRUE(name == "4-1" || name == "4-2" || name == "4-3" || name == "4-4") << name;
        EXPECT_NEAR(n, draws / 4, draws / 16) << name;
    }
}

TEST_F(SoundEffectsTest, TheOffSwitchSilencesEveryEffect) {
    game().flow.preferences[1] = 1;
    std::string q = "3";
    game().playit2(q);
    game().playit();
    EXPECT_EQ(q, "3");
    EXPECT_TRUE(h->sound.played.empty());
}

}  // namespace
