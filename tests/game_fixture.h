#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "harness/harness.h"

// The real game, started and past its start-up tick, on a 1920 x 1080 screen.
class GameTest : public ::testing::Test {
protected:
    explicit GameTest(harness::Options options = {}) {
        h = std::make_unique<harness::Harness>(std::move(options));
        h->start();
        h->tick();
    }
    Blackjack& game() { return *h->form; }
    // Lets the welcome be said and puts the game in `mode`, the voice idle.
    void settle(int mode) {
        h->waitForPlayer();
        game().flow.mode = mode;
        game().engine.speechQueue.clear();
        game().engine.speechBusy = 0;
        mark = h->transcript.size();
    }
    std::vector<std::string> said(const char* kind = "say") {
        return h->transcript.texts(kind, mark);
    }
    std::unique_ptr<harness::Harness> h;
    size_t mark = 0;
};
