#pragma once

// The real program as a player starts it, in a home of its own, for tests
// that watch what it leaves on the disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "flow/saved_files.h"
#include "platform/files/file_write.h"

namespace real_program {

// Only a program that hangs waits this long; the sanitizer build starts slowly.
inline constexpr int kPatienceMs = 60000;

// A home with the game's cache, settings and runtime folders, removed after.
class Home {
public:
    Home() {
        char pattern[] = "/tmp/pontivar-home-XXXXXX";
        root_ = mkdtemp(pattern);
        for (const std::filesystem::path& p : {cache(), config(), root_ / "runtime"}) {
            std::filesystem::create_directories(p);
        }
        for (const std::filesystem::path& p : {cacheHome(), cache(), config(), root_ / "runtime"}) {
            chmod(p.c_str(), 0700);
        }
    }
    ~Home() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    std::filesystem::path cacheHome() const { return root_ / "cache"; }
    // The player's folder of the game.
    std::filesystem::path cache() const { return root_ / "cache" / "pontivar"; }
    std::filesystem::path config() const { return root_ / "config"; }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CACHE_HOME", QString::fromStdString(cacheHome().string()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(config().string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString((root_ / "runtime").string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

private:
    std::filesystem::path root_;
};

// The requests to end (SIGTERM, SIGINT, SIGHUP) blocked in the program from
// its first instruction, so that one sent at once waits until the game takes
// it up. `inChild` runs in the new process before the game does (system calls
// only).
inline void blockRequestsInChild(QProcess& program, std::function<void()> inChild = {}) {
    program.setChildProcessModifier([inChild] {
        sigset_t requests;
        sigemptyset(&requests);
        for (int request : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&requests, request);
        pthread_sigmask(SIG_BLOCK, &requests, nullptr);
        if (inChild) inChild();
    });
}

inline std::string errorOutput(QProcess& program) {
    return program.readAllStandardError().toStdString();
}

inline bool finishes(QProcess& program) {
    if (program.waitForFinished(kPatienceMs)) return true;
    program.kill();
    program.waitForFinished();
    return false;
}

// An X server of the test's own on a free display; empty when Xvfb is not
// installed or does not start.
inline QString startXvfb(QProcess& server) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) return {};
    // Without -noreset the server starts afresh each time its last client
    // leaves (a look at its windows, the game's own check that it opens),
    // and a program that connects meanwhile is turned away.
    server.start(
        xvfb, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-noreset", "-nolisten", "tcp"});
    QByteArray display;
    while (!display.contains('\n') && server.waitForReadyRead(10000)) {
        display += server.readAllStandardOutput();
    }
    return display.trimmed().isEmpty() ? QString() : ":" + QString(display.trimmed());
}

// xdotool, to type into the game's window, and xwininfo, to find it; empty
// when either is missing.
inline QString keyTyper() {
    if (QStandardPaths::findExecutable("xwininfo").isEmpty()) return {};
    return QStandardPaths::findExecutable("xdotool");
}

// Types `key` (an xdotool key name) on the display of `env` with `typer`.
inline void typeKey(const QString& typer, const QProcessEnvironment& env, const QString& key) {
    QProcess typed;
    typed.setProcessEnvironment(env);
    typed.start(typer, {"key", key});
    ASSERT_TRUE(typed.waitForFinished(kPatienceMs));
}

// An X server of the test's own, ended with it, and xdotool to type into the
// game's window there; `missing` says why there is none.
struct TypingDisplay {
    TypingDisplay() {
        typer = keyTyper();
        if (typer.isEmpty()) {
            missing = "no xdotool or xwininfo";
            return;
        }
        display = startXvfb(server);
        if (display.isEmpty()) missing = "no X server could be started";
    }
    ~TypingDisplay() {
        server.terminate();
        server.waitForFinished(kPatienceMs);
    }
    TypingDisplay(const TypingDisplay&) = delete;
    TypingDisplay& operator=(const TypingDisplay&) = delete;

    QProcess server;
    QString typer;
    QString display;
    std::string missing;
};

// One look at the display's windows: a look that does not answer in this
// time (a machine so busy that neither the X server nor the look is run) is
// given up and taken again, so that no single one takes all the patience.
inline constexpr int kLookMs = 5000;

// The X id ("0x...") of the window of exactly that title, once it is mapped
// when `mapped`; empty before: a window is named as it is made, before it is
// mapped, and a key typed meanwhile goes to no window of the program.
// `slowLooks` counts the looks given up.
inline QString windowId(const QString& display, const QString& title, bool mapped,
                        int* slowLooks = nullptr) {
    QProcess look;
    look.start("xwininfo", {"-display", display, "-name", title});
    if (!look.waitForFinished(kLookMs)) {
        look.kill();
        look.waitForFinished();
        if (slowLooks != nullptr) ++*slowLooks;
        return {};
    }
    const QString said = look.readAllStandardOutput();
    const qsizetype at = said.indexOf("Window id: ");
    if (at < 0 || (mapped && !said.contains("Map State: IsViewable"))) return {};
    return said.mid(at + 11).section(' ', 0, 0);
}

// A one-deck game of 146 chips and a bet of 10, 7 cards dealt from a shoe of
// ace to king of each suit in turn, written with LF line ends: the game
// writes CR LF, so any file it writes differs.
inline void plantGameOf146(const Home& home) {
    std::string game = "146\n10\n3\n2\n1\n";
    for (int seat = 2; seat <= 4; ++seat) game += "100\n0\n0\n0\n0\n";
    game += "1\n1\nTrue\n7\n";
    for (const char* suit : {"s", "h", "c", "d"}) {
        for (const char* rank :
             {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"}) {
            game += std::string(rank) + suit + "\n";
        }
    }
    std::string error;
    ASSERT_TRUE(plat::writeWholeFile(home.cache() / kSavedGameFile, game, error)) << error;
}

// The environment of `home` with the window on the X server at `display`.
inline QProcessEnvironment onDisplay(const Home& home, const QString& display) {
    QProcessEnvironment env = home.environment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display);
    return env;
}

// `env` with `library` preloaded into the program.
inline QProcessEnvironment preloading(QProcessEnvironment env, const QString& library) {
    env.insert("LD_PRELOAD", library);
    // Preloaded ahead of a sanitizer's runtime, which would refuse to start.
    const QString asan = env.value("ASAN_OPTIONS");
    env.insert("ASAN_OPTIONS", (asan.isEmpty() ? "" : asan + ":") + "verify_asan_link_order=0");
    return env;
}

// `env` with the preloaded disk that does not answer: the calls of `calls`
// (see held_disk_preload.cpp) on the paths that match `names` held, once
// `from` exists when one is given.
inline QProcessEnvironment onFailingDisk(QProcessEnvironment env, const QString& names,
                                         const QString& calls,
                                         const std::filesystem::path& from = {}) {
    env = preloading(std::move(env), PONTIVAR_HELD_DISK);
    env.insert("PONTIVAR_HELD_NAME", names);
    env.insert("PONTIVAR_HELD_CALLS", calls);
    if (!from.empty()) env.insert("PONTIVAR_HELD_FROM", QString::fromStdString(from.string()));
    return env;
}

// `env` with every flush and rename of the saved game held for good; `mark`
// is made once the program waits on one.
inline QProcessEnvironment onHeldDisk(QProcessEnvironment env, const std::filesystem::path& mark) {
    env = onFailingDisk(std::move(env), kSavedGameFile, "all");
    env.insert("PONTIVAR_HELD_MARK", QString::fromStdString(mark.string()));
    return env;
}

// `env` with the preloaded display (see held_display_preload.cpp): the first
// write to the X server once `from` exists is held until the server has
// gone; `mark` is made as it is held.
inline QProcessEnvironment onHeldDisplay(QProcessEnvironment env, const std::filesystem::path& from,
                                         const std::filesystem::path& mark) {
    env = preloading(std::move(env), PONTIVAR_HELD_DISPLAY);
    env.insert("PONTIVAR_HELD_DISPLAY_FROM", QString::fromStdString(from.string()));
    env.insert("PONTIVAR_HELD_DISPLAY_MARK", QString::fromStdString(mark.string()));
    return env;
}

// The X id ("0x...") of the window of exactly that title on `display`, once
// `owner` has shown it; a look that does not answer in time is taken again.
inline void awaitWindowId(QProcess& owner, const QString& display, const QString& title,
                          QString& id) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Its state is only brought up to date by a wait.
        owner.waitForFinished(0);
        ASSERT_EQ(owner.state(), QProcess::Running) << errorOutput(owner);
        id = windowId(display, title, false);
        if (!id.isEmpty()) return;
        ASSERT_LT(waited.elapsed(), kPatienceMs) << "no window \"" << title.toStdString() << "\"";
        QThread::msleep(50);
    }
}

// Destroys the window `id` from a connection of its own, as another program
// on the display would: no close is asked for.
inline void destroyWindow(const QString& typer, const QString& display, const QString& id) {
    QProcess closer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    closer.setProcessEnvironment(env);
    closer.start(typer, {"windowclose", id});
    ASSERT_TRUE(closer.waitForFinished(kPatienceMs));
    ASSERT_EQ(closer.exitCode(), 0) << closer.readAllStandardError().toStdString();
}

// Starts the game with `env` (from onDisplay) and waits until its window is
// mapped on `display`; `id` is set to its X id.
inline void startShown(QProcess& game, const QProcessEnvironment& env, const QString& display,
                       QString* id = nullptr) {
    game.setProcessEnvironment(env);
    game.start(PONTIVAR_GAME, {});
    ASSERT_TRUE(game.waitForStarted(kPatienceMs));
    QElapsedTimer waited;
    waited.start();
    int slowLooks = 0;
    QString shown;
    while ((shown = windowId(display, "Pontivar", true, &slowLooks)).isEmpty()) {
        ASSERT_LT(waited.elapsed(), kPatienceMs)
            << "the window never came; looks at the display that did not answer: " << slowLooks
            << "; the game said: " << errorOutput(game);
        game.waitForFinished(0);
        ASSERT_EQ(game.state(), QProcess::Running) << errorOutput(game);
        QThread::msleep(50);
    }
    if (id != nullptr) *id = shown;
}

// Starts the game as startShown does, and waits until its window has the
// keyboard, which the game's window takes itself as it is shown (there is
// no window manager on the test's display to give it): a key typed before
// goes elsewhere.
inline void startTyped(QProcess& game, const QProcessEnvironment& env, const TypingDisplay& x) {
    QString id;
    startShown(game, env, x.display, &id);
    if (::testing::Test::HasFatalFailure()) return;
    QProcessEnvironment asker = QProcessEnvironment::systemEnvironment();
    asker.insert("DISPLAY", x.display);
    QElapsedTimer waited;
    waited.start();
    QString focus;
    for (;;) {
        QProcess look;
        look.setProcessEnvironment(asker);
        look.start(x.typer, {"getwindowfocus"});
        if (look.waitForFinished(kLookMs)) {
            // Told as a decimal number.
            focus = QString(look.readAllStandardOutput()).trimmed();
            if (!focus.isEmpty() && focus.toULongLong() == id.toULongLong(nullptr, 0)) return;
        } else {
            look.kill();
            look.waitForFinished();
        }
        ASSERT_LT(waited.elapsed(), kPatienceMs)
            << "the window " << id.toStdString() << " never took the keyboard, held by "
            << focus.toStdString();
        game.waitForFinished(0);
        ASSERT_EQ(game.state(), QProcess::Running) << errorOutput(game);
        QThread::msleep(50);
    }
}

}  // namespace real_program
