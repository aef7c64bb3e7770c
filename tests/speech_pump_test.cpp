/*
 * Drives the speech pump one harness tick at a time and checks what the voice is handed. The
 * engine keeps a TAB-separated speechQueue, a speakSyncNext flag and a speechBusy count. On a tick
 * where the voice is done, the pump takes one phrase off the front and speaks it, as say-sync when
 * the flag was set. The fixture settles into Betting first so start-up speech stays out of the
 * transcript.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using Phrases = std::vector<std::string>;

class PumpTest : public GameTest {
protected:
    PumpTest() { settle(Betting); }
    // Runs ticks and returns, per tick, what the voice was handed in it.
    std::vector<Phrases> ticks(int n) {
        std::vector<Phrases> out;
        for (int i = 0; i < n; ++i) {
            // Noting the transcript size before each tick splits the events by tick. Each event
            // becomes kind:text, such as say-sync:one.
            size_t before = h->transcript.size();
            h->tick();
            Phrases p;
            for (size_t e = before; e < h->transcript.size(); ++e) {
                const auto& ev = h->transcript.events()[e];
                p.push_back(ev.kind + ":" + ev.text);
            }
            out.push_back(p);
        }
        return out;
    }
};

TEST_F(PumpTest, QueuesArePlayedOnePhraseATickWhenTheVoiceIsDone) {
    struct Case {
        const char* name;
        std::string queue;
        int syncFlag;
        std::vector<Phrases> perTick;
        std::string queueAfter;
    } cases[] = {
        {"two phrases: the second when the voice reports done",
         "one\ttwo",
         0,
         {{"say:one"}, {}, {"say:two"}},
         ""},
        {"a leading TAB is dropped", "\tone", 0, {{"say:one"}}, ""},
        {"an empty phrase costs a tick and keeps the sync flag",
         "\t\tone",
         1,
         {{}, {"say-sync:one"}},
         ""},
        {"a trailing TAB leaves the queue empty", "one\t", 0, {{"say:one"}}, ""},
        {"the sync flag covers only the next phrase",
         "one\ttwo",
         1,
         {{"say-sync:one"}, {"say:two"}},
         ""},
    };
    for (const Case& c : cases) {
        // Each case settles again, so the queue, flag and busy count of the case before don't
        // carry over.
        settle(Betting);
        game().engine.speechQueue = c.queue;
        game().engine.speakSyncNext = c.syncFlag;
        EXPECT_EQ(ticks(static_cast<int>(c.perTick.size())), c.perTick) << c.name;
        EXPECT_EQ(game().engine.speechQueue, c.queueAfter) << c.name;
        // Whatever the case, the flag must be back at 0 once its phrases are taken.
        EXPECT_EQ(game().engine.speakSyncNext, 0) << c.name;
    }
}

TEST_F(PumpTest, TheVoiceCountTellsWhetherTheVoiceWasSpeakingWhenThePumpLooked) {
    // The three TABs leave two empty phrases between the words. The first tick speaks one while
    // the count reads idle, and the second sees the voice speaking.
    game().engine.speechQueue = "one\t\t\ttwo";
    h->tick();
    EXPECT_EQ(game().engine.speechBusy, 0) << "the voice was idle when the pump looked";
    h->tick();
    EXPECT_EQ(game().engine.speechBusy, 1) << "speaking";
    h->tick();  // idle again: takes the empty phrase
    EXPECT_EQ(game().engine.speechBusy, 1) << "an empty phrase keeps the count up";
}

TEST_F(PumpTest, MutedQueueIsDroppedEveryTickButDirectSpeechIsHeard) {
    game().flow.voiceMuted = true;
    game().engine.speechQueue = "queued";
    // The busy count is raised beforehand to show that muting clears it along with the queue.
    game().engine.speechBusy = 1;
    h->tick();
    EXPECT_EQ(game().engine.speechQueue, "");
    EXPECT_EQ(game().engine.speechBusy, 0);
    // sayit2 goes straight to the voice as say-sync, so it is heard while muted and no plain say
    // event appears.
    game().sayit2("Ten of hearts ");
    h->tick(3);
    EXPECT_EQ(said("say-sync"), Phrases{"Ten of hearts "});
    EXPECT_TRUE(said("say").empty());
}

TEST(PumpStart, TheWelcomeIsHeardAtTheSecondTickAsOnePhrase) {
    harness::Harness h;
    // The welcome queued by start-up is not handed over at the first tick; it comes out whole, as
    // a single say event, at the second.
    h.start();
    h.tick();
    EXPECT_TRUE(h.transcript.events().empty());
    h.tick();
    EXPECT_EQ(h.transcript.texts("say"),
              Phrases{"Pontivar, from Tovrik Software. Press function key F 9 to start a new "
                      "game or function key F 1 for help. "});
}

}  // namespace
