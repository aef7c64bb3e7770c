#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "harness/harness.h"

// A file's whole content, empty when there is none.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A player's folder and settings that outlive each start of the game, as a
// player's own do from one evening to the next.
class PlayerFolderTest : public ::testing::Test {
protected:
    ~PlayerFolderTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A start of the game on the folder, up to its first tick.
    std::unique_ptr<harness::Harness> start() {
        harness::Options o;
        o.userFolder = dir.string() + "/";
        o.settings = &settings;
        auto h = std::make_unique<harness::Harness>(o);
        h->start();
        return h;
    }
    // A start on the folder and a new one-player game, at its first bets.
    std::unique_ptr<harness::Harness> startNewGame() {
        auto h = start();
        h->tick();
        h->waitForPlayer();
        h->key(vk::F9);
        h->key(vk::Enter);
        h->waitForPlayer();
        return h;
    }
    void write(const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }

public:
    // A start on the title screen, its files kept by `files`.
    std::unique_ptr<harness::Harness> startOn(plat::FileKeeper& files) {
        harness::Options o;
        o.userFolder = dir.string() + "/";
        o.settings = &settings;
        o.files = &files;
        auto h = std::make_unique<harness::Harness>(o);
        h->start();
        h->tick();
        h->waitForPlayer();
        return h;
    }
    // Each pause of the game a second on its clocks; `also` runs after.
    static void secondPerPause(harness::Harness& h, std::function<void()> also = {}) {
        h.host.onSleep = [&h, also](int) {
            h.host.timerSeconds += 1;
            h.host.elapsedSeconds += 1;
            if (also) also();
        };
    }

protected:
    std::filesystem::path dir = [] {
        namespace fs = std::filesystem;
        fs::path d = fs::temp_directory_path() / ("pontivar-player-" + std::to_string(getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }();
    harness::MemorySettings settings;
};
