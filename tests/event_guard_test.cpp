// A fault inside one event of the window: logged where a helper can read it,
// and the game left where its next event carries on.
#include "event_guard.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/files/file_read.h"

namespace {

// The game, with a title screen whose keys fail while `failing` is set.
class FailingTitle : public Blackjack {
public:
    using Blackjack::Blackjack;
    bool failing = false;

protected:
    BlockResult titleScreenKeys() override {
        if (failing) throw std::out_of_range("vector::_M_range_check: __n (which is 61)");
        return Blackjack::titleScreenKeys();
    }
};

class EventGuardTest : public ::testing::Test {
protected:
    EventGuardTest() {
        harness::Options o;
        o.makeForm = [](Services& s) { return std::make_unique<FailingTitle>(s); };
        h = std::make_unique<harness::Harness>(o);
        h->start();
        h->tick();  // leaves start-up
        h->waitForPlayer();
        guard = std::make_unique<EventGuard>(*h->form);
    }
    FailingTitle& game() { return static_cast<FailingTitle&>(*h->form); }
    std::string logFile() const { return h->folder() + "pontivar.log"; }
    std::string logged() const { return plat::readSmallFile(logFile(), 1 << 16).value_or(""); }
    bool tick() {
        return guard->run("tick", [this] { game().Engine_Timer(); });
    }

    std::unique_ptr<harness::Harness> h;
    std::unique_ptr<EventGuard> guard;
};

TEST_F(EventGuardTest, AFaultInATickIsLoggedAndTheNextTickPlaysOn) {
    game().failing = true;
    h->press('A');
    EXPECT_FALSE(tick());
    EXPECT_NE(logged().find(" tick: vector::_M_range_check: __n (which is 61)\n"),
              std::string::npos)
        << logged();
    EXPECT_EQ(game().flow.mode, OpeningScreen);

    // The tick that failed let go of its guard: the next one runs and takes its key.
    game().failing = false;
    const size_t mark = h->transcript.size();
    h->press('A');
    EXPECT_TRUE(tick());
    EXPECT_EQ(h->transcript.texts("say", mark),
              std::vector<std::string>{
                  "Press function key F 9 to start a new game, or function key F 1 for help. "});
}

TEST_F(EventGuardTest, TheGameIsLeftInAPhaseItKnows) {
    struct Case {
        const char* what;
        int setMode;
        int expected;
    } cases[] = {
        {"a phase the game knows stays", Help, Help},
        {"a phase the game does not know is put back", 12345, OpeningScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game().flow.mode = OpeningScreen;
        EXPECT_FALSE(guard->run("click", [&] {
            game().flow.mode = c.setMode;
            throw std::runtime_error("half done");
        }));
        EXPECT_EQ(game().flow.mode, c.expected);
    }
}

TEST_F(EventGuardTest, AKeyStoredBeforeTheFaultIsNotHandledLater) {
    // The window stores a key, then the open menu list fails on the same key.
    EXPECT_FALSE(guard->run("key", [&] {
        game().Form_KeyDown(vk::F9, 0);
        throw std::runtime_error("the menu list failed");
    }));
    EXPECT_TRUE(game().flow.keyBuffer.empty());
    EXPECT_TRUE(tick());
    EXPECT_EQ(game().flow.mode, OpeningScreen);
}

// A fault that recurs at every tick neither floods the log nor pushes the
// first report out of it; another fault between two is written.
TEST_F(EventGuardTest, AFaultThatRecursAtOnceIsLoggedOnce) {
    for (int i = 0; i < 50; ++i)
        guard->run("tick", [] { throw std::runtime_error("out of cards"); });
    guard->run("key", [] { throw std::runtime_error("out of cards"); });
    guard->run("tick", [] { throw std::runtime_error("out of cards"); });
    const std::string log = logged();
    std::vector<std::string> faults;
    for (size_t at = 0; (at = log.find(": out of cards\n", at)) != std::string::npos; ++at) {
        faults.push_back(log.substr(log.rfind(' ', at) + 1, at - log.rfind(' ', at) - 1));
    }
    EXPECT_EQ(faults, (std::vector<std::string>{"tick", "key", "tick"})) << log;
}

TEST_F(EventGuardTest, AFaultOfAnyKindIsCaught) {
    EXPECT_FALSE(guard->run("click", [] { throw 42; }));
    EXPECT_NE(logged().find(" click: a fault of unknown kind\n"), std::string::npos) << logged();
}

}  // namespace
