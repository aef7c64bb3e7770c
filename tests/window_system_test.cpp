// Whether a window can be opened is asked before Qt tries, so that a start
// with none is told in words instead of ending on the spot.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/window_system.h"

namespace {

// Sets the variables Qt chooses a window system by for as long as it lives,
// every other one of them unset, and puts them back after.
class SessionEnvironment {
public:
    explicit SessionEnvironment(const std::map<std::string, std::string>& values) {
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
            const auto it = values.find(name);
            if (it == values.end()) {
                unsetenv(name);
            } else {
                setenv(name, it->second.c_str(), 1);
            }
        }
    }
    ~SessionEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    SessionEnvironment(const SessionEnvironment&) = delete;
    SessionEnvironment& operator=(const SessionEnvironment&) = delete;

private:
    static constexpr const char* kNames[] = {"QT_QPA_PLATFORM",    "DISPLAY",
                                             "WAYLAND_DISPLAY",    "WAYLAND_SOCKET",
                                             "XDG_SESSION_TYPE",   "XDG_CURRENT_DESKTOP",
                                             "XDG_SESSION_DESKTOP"};
    std::map<std::string, std::optional<std::string>> saved_;
};

// An X display number that no server answers on for as long as it lives: an
// X server will not take a number whose lock file is held by a live process,
// and none has it now. Taken far above where servers look for a free one.
class DisplayNoOneHas {
public:
    DisplayNoOneHas() {
        for (int number = 700 + getpid() % 200; number < 1000 && name_.empty(); ++number) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) continue;
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            const int fd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
            if (fd < 0) continue;
            // As an X server writes it: its process id, ten wide.
            char pid[12];
            std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(getpid()));
            const bool written = write(fd, pid, 11) == 11;
            close(fd);
            if (!written) {
                unlink(lock.c_str());
                continue;
            }
            lock_ = lock;
            name_ = ":" + std::to_string(number);
        }
    }
    ~DisplayNoOneHas() {
        if (!lock_.empty()) unlink(lock_.c_str());
    }
    DisplayNoOneHas(const DisplayNoOneHas&) = delete;
    DisplayNoOneHas& operator=(const DisplayNoOneHas&) = delete;

    const std::string& name() const { return name_; }

private:
    std::string lock_;
    std::string name_;
};

TEST(WindowSystem, AStartWithNoWindowToOpenIsToldWhy) {
    const DisplayNoOneHas nowhere;
    ASSERT_FALSE(nowhere.name().empty()) << "no display number was free";
    const std::string noX = "no X display is set";
    const std::string noWayland = "the Wayland desktop \"pontivar-nowhere\" cannot be reached";
    const struct {
        const char* session;
        std::map<std::string, std::string> environment;
        std::vector<std::string> arguments;
        std::string reason;  // empty: a window can be opened, or Qt is left to try
    } cases[] = {
        {"a text console", {}, {}, "no window can be opened: " + noX},
        {"an X display that is not there",
         {{"DISPLAY", nowhere.name()}},
         {},
         "no window can be opened: the X display \"" + nowhere.name() + "\" cannot be opened"},
        // Qt tries Wayland, then X.
        {"a Wayland session whose desktop has gone",
         {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "pontivar-nowhere"}},
         {},
         "no window can be opened: " + noWayland + ", and " + noX},
        {"Wayland asked for by name, options and all",
         {{"QT_QPA_PLATFORM", "wayland:nomousewarp;xcb"}, {"WAYLAND_DISPLAY", "pontivar-nowhere"}},
         {},
         "no window can be opened: " + noWayland + ", and " + noX},
        // Qt leaves GNOME's Wayland session to X.
        {"GNOME on Wayland",
         {{"XDG_SESSION_TYPE", "wayland"},
          {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"},
          {"WAYLAND_DISPLAY", "pontivar-nowhere"}},
         {},
         "no window can be opened: " + noX},
        {"a platform this does not check", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, ""},
        {"a platform chosen by argument", {}, {"-platform", "offscreen"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.session);
        SessionEnvironment session(c.environment);
        std::vector<const char*> argv = {"pontivar"};
        for (const std::string& a : c.arguments) argv.push_back(a.c_str());
        EXPECT_EQ(plat::windowSystemUnreachable(static_cast<int>(argv.size()), argv.data()),
                  c.reason);
    }
}

}  // namespace
