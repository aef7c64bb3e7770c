// The real program, started as a player starts it, each time in a home of its
// own: it must run to its first tick and end cleanly when asked, so a start or
// an end that hangs fails here rather than passing for a game that runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "flow/saved_files.h"
#include "platform/files/file_read.h"
#include "platform/files/file_write.h"
#include "real_program.h"

namespace {

namespace fs = std::filesystem;
using real_program::blockRequestsInChild;
using real_program::errorOutput;
using real_program::finishes;
using real_program::Home;
using real_program::kPatienceMs;
using real_program::onDisplay;
using real_program::plantGameOf146;
using real_program::startShown;
using real_program::startXvfb;

// Starts the game in `home`, its requests to end blocked until it takes them
// up; `inChild` as blockRequestsInChild runs it.
void start(QProcess& game, const Home& home, std::function<void()> inChild = {}) {
    game.setProcessEnvironment(home.environment());
    blockRequestsInChild(game, inChild);
    game.start(PONTIVAR_GAME, {});
    ASSERT_TRUE(game.waitForStarted(kPatienceMs)) << game.errorString().toStdString();
}

// Asks the game to end, as a desktop's logout does (SIGTERM), or Ctrl+C
// (SIGINT) or a closed terminal (SIGHUP).
void expectEndsCleanlyWhenAsked(QProcess& game, int request = SIGTERM) {
    ASSERT_EQ(kill(static_cast<pid_t>(game.processId()), request), 0);
    ASSERT_TRUE(finishes(game)) << "the game hung: " << errorOutput(game);
    ASSERT_EQ(game.exitStatus(), QProcess::NormalExit) << errorOutput(game);
    EXPECT_EQ(game.exitCode(), 128 + request) << errorOutput(game);
}

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(p, ec));
}

TEST(ProgramStart, RunsToItsFirstTickAndEndsCleanlyWhenAsked) {
    Home home;
    QProcess game;
    start(game, home);
    expectEndsCleanlyWhenAsked(game);
    EXPECT_TRUE(isRegularFile(home.cache() / "card.wav"));
    // Kept on the way out, as F12 keeps them.
    EXPECT_EQ(plat::readSmallFile(home.cache() / kPreferencesFile, 4096)->size(), 20 * 3u);
    EXPECT_TRUE(isRegularFile(home.cache() / kSavedGameFile));
    EXPECT_TRUE(isRegularFile(home.config() / "Tovrik.conf"));
}

// The game comes back at the next start with the chips that were on the
// table and the shoe where it stood.
void expectKeptGameOf146(const Home& home) {
    const std::optional<std::string> kept =
        plat::readSmallFile(home.cache() / kSavedGameFile, 1 << 20);
    ASSERT_TRUE(kept.has_value());
    EXPECT_NE(kept->find("146\r\n10\r\n3\r\n"), std::string::npos) << "not written on the way out";
    TableState table;
    ASSERT_TRUE(readSavedGame(*kept, table)) << "the next start would not offer it";
    EXPECT_EQ(table.chips[1], 146);
    EXPECT_EQ(table.shoePosition, 7);
    EXPECT_TRUE(isRegularFile(home.cache() / kPreferencesFile));
}

TEST(ProgramStart, ARequestToEndKeepsTheGame) {
    for (int request : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(request));
        Home home;
        plantGameOf146(home);
        QProcess running;
        start(running, home);
        expectEndsCleanlyWhenAsked(running, request);
        expectKeptGameOf146(home);
    }
}

// The display ending under the game (an X server ended at logout, with no
// session manager to warn the game) ends it on the spot, in the window
// system's own code: the game is kept all the same.
TEST(ProgramStart, TheDisplayEndingKeepsTheGame) {
    if (QStandardPaths::findExecutable("xwininfo").isEmpty()) GTEST_SKIP() << "no xwininfo";
    QProcess server;
    const QString display = startXvfb(server);
    if (display.isEmpty()) GTEST_SKIP() << "no X server could be started";
    Home home;
    plantGameOf146(home);
    QProcess running;
    startShown(running, onDisplay(home, display), display);
    if (HasFatalFailure()) return;
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(kPatienceMs));
    ASSERT_TRUE(finishes(running)) << "the game hung: " << errorOutput(running);
    // What the program said as it ended tells which thread Qt ended it on.
    SCOPED_TRACE("ended with " + std::to_string(running.exitCode()) + " (" +
                 (running.exitStatus() == QProcess::CrashExit ? "a crash" : "an exit") +
                 "), saying: " + errorOutput(running));
    expectKeptGameOf146(home);
}

// The display ending while the game is inside a write to it: the write
// meets a broken pipe, whose signal would kill the program where it stands,
// the game unkept. The write must fail as any write does, and the display's
// end be taken as ever: the window system ends the program with 1, the game
// kept. The preloaded display holds a write until the server has gone.
TEST(ProgramStart, TheDisplayEndingInTheMiddleOfAWriteKeepsTheGame) {
    real_program::TypingDisplay x;
    if (!x.missing.empty()) GTEST_SKIP() << x.missing;
    Home home;
    plantGameOf146(home);
    const fs::path from = home.cacheHome() / "hold a write";
    const fs::path held = home.cacheHome() / "a write held";
    QProcess running;
    QString id;
    startShown(running, real_program::onHeldDisplay(onDisplay(home, x.display), from, held),
               x.display, &id);
    if (HasFatalFailure()) return;
    std::ofstream(from).close();
    // A window resized is drawn again, which writes to the server; sized
    // again while no write is held, in case a size was taken before.
    QProcessEnvironment sizer = QProcessEnvironment::systemEnvironment();
    sizer.insert("DISPLAY", x.display);
    QElapsedTimer waited;
    waited.start();
    for (int width = 800; !fs::exists(held); width = width == 800 ? 700 : 800) {
        ASSERT_LT(waited.elapsed(), kPatienceMs) << "no write to the server was held";
        running.waitForFinished(0);
        ASSERT_EQ(running.state(), QProcess::Running) << errorOutput(running);
        QProcess resize;
        resize.setProcessEnvironment(sizer);
        resize.start(x.typer, {"windowsize", id, QString::number(width), "600"});
        ASSERT_TRUE(resize.waitForFinished(kPatienceMs));
        for (int i = 0; i < 50 && !fs::exists(held); ++i) QThread::msleep(20);
    }
    x.server.terminate();
    ASSERT_TRUE(x.server.waitForFinished(kPatienceMs));
    ASSERT_TRUE(finishes(running)) << "the game hung: " << errorOutput(running);
    const std::string said = errorOutput(running);
    ASSERT_EQ(running.exitStatus(), QProcess::NormalExit)
        << "killed by signal " << running.exitCode() << ", saying: " << said;
    EXPECT_EQ(running.exitCode(), 1) << said;
    expectKeptGameOf146(home);
}

TEST(ProgramStart, ASecondCopyEndsAtOnceAndSaysNothing) {
    Home home;
    QProcess first;
    start(first, home);
    // The first copy has its lock once its number is in the lock file.
    const std::string number = std::to_string(first.processId()) + "\n";
    QElapsedTimer waited;
    waited.start();
    while (plat::readSmallFile(home.cache() / "pontivar.lock", 64) != number) {
        ASSERT_LT(waited.elapsed(), kPatienceMs) << "the first copy never took its lock";
        ASSERT_EQ(first.state(), QProcess::Running) << errorOutput(first);
        QThread::msleep(20);
    }

    QProcess second;
    start(second, home);
    ASSERT_TRUE(finishes(second)) << "the second copy hung";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(errorOutput(second).find("pontivar"), std::string::npos) << errorOutput(second);

    expectEndsCleanlyWhenAsked(first);
}

TEST(ProgramStart, APipeInPlaceOfAnyOfItsFilesHoldsNothing) {
    struct Case {
        const char* what;
        bool inSettings;  // else in the player's folder
        const char* name;
    } cases[] = {
        {"the lock file", false, "pontivar.lock"},
        {"the voice settings", true, "Tovrik.conf"},
        {"a card picture", false, "As.gif"},
        {"a sound", false, "card.wav"},
        {"the saved game", false, "tovrikblackjackgame.tmp"},
        {"the preferences", false, "tovrikblackjackpreferences.tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Home home;
        const fs::path file = (c.inSettings ? home.config() : home.cache()) / c.name;
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        QProcess game;
        start(game, home);
        expectEndsCleanlyWhenAsked(game);
        // What the game writes at every start takes the place of what was there.
        if (!c.inSettings && std::string(c.name).find(".tmp") == std::string::npos) {
            EXPECT_TRUE(isRegularFile(file));
        }
    }
}

// True when this process may give a child a mount namespace of its own.
bool canMountPrivately() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(unshare(CLONE_NEWNS) == 0 &&
                      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                  ? 0
                  : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// In the child: the cache folder seen through a mount of its own, so that
// the test's own files stay as they are. System calls only.
bool privateMounts() {
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

TEST(ProgramStart, AFolderThatTakesNoFilesEndsTheStartWithAMessage) {
    if (!canMountPrivately()) GTEST_SKIP() << "needs mount namespaces to make a folder read-only";
    enum class Folder { ReadOnly, Full };
    for (Folder kind : {Folder::ReadOnly, Folder::Full}) {
        SCOPED_TRACE(kind == Folder::ReadOnly ? "read-only" : "full");
        Home home;
        const std::string cacheHome = home.cacheHome().string();
        const std::string folder = home.cache().string();
        const std::string filler = cacheHome + "/filler";
        std::function<void()> inChild;
        if (kind == Folder::ReadOnly) {
            inChild = [cacheHome] {
                if (!privateMounts() ||
                    mount(cacheHome.c_str(), cacheHome.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                    mount(nullptr, cacheHome.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                          nullptr) != 0) {
                    _exit(99);
                }
            };
        } else {
            inChild = [cacheHome, folder, filler] {
                if (!privateMounts() ||
                    mount("tmpfs", cacheHome.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0) {
                    _exit(99);
                }
                mkdir(folder.c_str(), 0700);
                const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
                static const char block[4096] = {};
                while (write(fd, block, sizeof block) > 0) {
                }
                close(fd);
            };
        }
        QProcess game;
        start(game, home, inChild);
        ASSERT_TRUE(finishes(game)) << "the game hung";
        const std::string said = errorOutput(game);
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.exitCode(), 1) << said;
        EXPECT_NE(said.find("Pontivar cannot start"), std::string::npos) << said;
        EXPECT_NE(said.find(folder + "/pontivar.lock"), std::string::npos) << said;
    }
}

// A request to end cannot wait for the player: what could not be kept is
// left where whoever helps them will look.
TEST(ProgramStart, ARequestToEndThatCannotKeepTheGameSaysSoInTheLog) {
    Home home;
    fs::create_directories(home.cache() / kSavedGameFile / "inside");
    QProcess game;
    start(game, home);
    expectEndsCleanlyWhenAsked(game);
    const std::string told = "The game could not be saved: ";
    EXPECT_NE(errorOutput(game).find(told), std::string::npos);
    const auto log = plat::readSmallFile(home.cache() / "pontivar.log", 1 << 16);
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find(told), std::string::npos) << *log;
}

// A start that cannot go on says why, at length: a request to end cuts it
// short (a logout must not wait on it), as it would cut short the box after.
TEST(ProgramStart, AFailedStartEndsAtOnceWhenAsked) {
    for (const int request : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(request));
        Home home;
        // A file where the game's folder should be.
        fs::remove(home.cache());
        std::ofstream(home.cache()) << "in the way";
        QProcess game;
        start(game, home);
        // Taken up from the first instruction on: it ends the spoken reason.
        ASSERT_EQ(kill(static_cast<pid_t>(game.processId()), request), 0);
        // The reason is printed as it begins to be said: timed from there,
        // however long a busy machine takes to start the game.
        std::string said;
        game.setReadChannel(QProcess::StandardError);
        while (said.find("Pontivar cannot start") == std::string::npos &&
               game.waitForReadyRead(kPatienceMs)) {
            said += errorOutput(game);
        }
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(finishes(game)) << "the game hung";
        said += errorOutput(game);
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << said;
        EXPECT_EQ(game.exitCode(), 128 + request) << said;
        EXPECT_NE(said.find("Pontivar cannot start"), std::string::npos) << said;
        // The reason alone takes ten seconds to say.
        EXPECT_LT(clock.elapsed(), 5000) << "the reason was said to its end";
    }
}

// True once `pid` holds a socket: the program's own code is running by then.
bool holdsASocket(pid_t pid) {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        if (fs::read_symlink(fd.path(), ec).string().starts_with("socket:")) return true;
    }
    return false;
}

// An X server that takes the connection and never answers holds the start
// before any event loop runs: a request to end ends it all the same.
TEST(ProgramStart, AStartHeldByADisplayThatNeverAnswersEndsWhenAsked) {
    QProcess server;
    const QString display = startXvfb(server);
    if (display.isEmpty()) GTEST_SKIP() << "no X server could be started";
    const pid_t x = static_cast<pid_t>(server.processId());
    ASSERT_EQ(kill(x, SIGSTOP), 0);
    Home home;
    QProcess game;
    game.setProcessEnvironment(onDisplay(home, display));
    game.start(PONTIVAR_GAME, {});
    ASSERT_TRUE(game.waitForStarted(kPatienceMs));
    const pid_t pid = static_cast<pid_t>(game.processId());
    QElapsedTimer waited;
    waited.start();
    while (!holdsASocket(pid) && game.state() == QProcess::Running &&
           waited.elapsed() < kPatienceMs) {
        QThread::msleep(20);
    }
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const bool ended = finishes(game);
    kill(x, SIGCONT);
    server.terminate();
    server.waitForFinished(kPatienceMs);
    ASSERT_TRUE(ended) << "the request was held by the start";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << errorOutput(game);
    EXPECT_EQ(game.exitCode(), 128 + SIGTERM) << errorOutput(game);
}

// Started under nohup, or in the background of a shell, the game keeps to
// the requests it was told to ignore.
TEST(ProgramStart, ARequestIgnoredFromTheStartStaysIgnored) {
    Home home;
    QProcess game;
    start(game, home, [] { signal(SIGHUP, SIG_IGN); });
    // Both wait until the game takes requests; a SIGHUP taken up would come
    // first, and the first request names the status.
    const pid_t pid = static_cast<pid_t>(game.processId());
    ASSERT_EQ(kill(pid, SIGHUP), 0);
    expectEndsCleanlyWhenAsked(game, SIGTERM);
}

// A private sound server for one test: it ends with the test, and with this
// process however that ends.
class SoundServer {
public:
    explicit SoundServer(fs::path folder) : folder_(std::move(folder)) {
        const std::string line = std::string(PONTIVAR_SOUND_SERVER) + " start " + folder_.string() +
                                 " " + std::to_string(getpid()) + " >/dev/null";
        started_ = std::system(line.c_str()) == 0;
    }
    ~SoundServer() {
        signal("CONT");
        std::system((std::string(PONTIVAR_SOUND_SERVER) + " stop " + folder_.string()).c_str());
    }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool started() const { return started_; }
    // Points a program started with `env` at this server.
    void pointAt(QProcessEnvironment& env) const {
        env.insert("PULSE_SERVER",
                   QString::fromStdString("unix:" + (folder_ / "run/native").string()));
        env.insert("PULSE_CLIENTCONFIG",
                   QString::fromStdString((folder_ / "client.conf").string()));
    }
    // SIGSTOP holds it as a hung server would; SIGCONT lets it go on.
    void signal(const char* name) const {
        const std::string pid = plat::readSmallFile(folder_ / "server.pid", 64).value_or("");
        if (!pid.empty()) std::system(("kill -" + std::string(name) + " " + pid).c_str());
    }

private:
    fs::path folder_;
    bool started_ = false;
};

// The real program beside a sound server of its own, which it is pointed at.
class ProgramStartWithSound : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("pulseaudio").isEmpty() ||
            QStandardPaths::findExecutable("parec").isEmpty()) {
            GTEST_SKIP() << "no sound server to listen to";
        }
        ASSERT_TRUE(server.started());
        server.pointAt(env);
    }

    Home home;
    SoundServer server{home.cacheHome() / "sound"};
    QProcessEnvironment env = home.environment();
};

// How long the game takes from its start to its first tick and a clean end
// when asked at once, with `env`.
qint64 msToFirstTickAndEnd(const QProcessEnvironment& env) {
    QProcess game;
    game.setProcessEnvironment(env);
    blockRequestsInChild(game);
    QElapsedTimer clock;
    clock.start();
    game.start(PONTIVAR_GAME, {});
    if (!game.waitForStarted(kPatienceMs)) return -1;
    kill(static_cast<pid_t>(game.processId()), SIGTERM);
    if (!finishes(game) || game.exitCode() != 128 + SIGTERM) return -1;
    return clock.elapsed();
}

// A sound server that hangs (it takes connections and answers none) does not
// hold the start: the game is up as soon as with no server at all.
TEST_F(ProgramStartWithSound, AHungSoundServerDoesNotHoldTheStart) {
    QProcessEnvironment none = env;
    none.insert("PULSE_SERVER", "unix:/nowhere");
    server.signal("STOP");
    // Each the quickest of three starts, taken in turn: a busy machine slows a
    // start by as much as a hung server would hold it (two seconds, the
    // time the output gives a server to answer), but seldom all of three.
    qint64 withNone = -1;
    qint64 withHung = -1;
    for (int i = 0; i < 3; ++i) {
        for (auto [figure, with] : {std::pair{&withNone, &none}, std::pair{&withHung, &env}}) {
            const qint64 ms = msToFirstTickAndEnd(*with);
            ASSERT_GT(ms, 0) << "the game did not start and end";
            if (*figure < 0 || ms < *figure) *figure = ms;
        }
    }
    server.signal("CONT");
    EXPECT_LT(withHung, withNone + 1000) << "with no server: " << withNone << " ms";
}

// Milliseconds of sound in a recording of 16-bit mono samples.
int soundMs(const QByteArray& recording) {
    const auto* samples = reinterpret_cast<const int16_t*>(recording.constData());
    const qsizetype count = recording.size() / 2;
    int loud = 0;
    for (qsizetype i = 0; i < count; ++i) loud += std::abs(samples[i]) > 500 ? 1 : 0;
    return loud * 1000 / 44100;
}

// A player who cannot see the box hears why the game does not start: with
// no folder to keep its files in, or with no window to open (a text console,
// a desktop Qt cannot reach), where Qt itself would end the program mute.
TEST_F(ProgramStartWithSound, AStartThatCannotGoOnSaysWhy) {
    const struct {
        const char* failure;
        std::function<void(QProcessEnvironment&)> arrange;
        const char* reason;
    } cases[] = {
        {"a file where the folder goes",
         [this](QProcessEnvironment& e) {
             const fs::path notAFolder = home.cacheHome() / "file";
             std::ofstream(notAFolder) << "in the way";
             e.insert("XDG_CACHE_HOME", QString::fromStdString(notAFolder.string()));
         },
         "Pontivar cannot start"},
        {"no window system",
         [](QProcessEnvironment& e) {
             for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY",
                                      "WAYLAND_SOCKET", "XDG_SESSION_TYPE"}) {
                 e.remove(name);
             }
         },
         "Pontivar cannot start: no window can be opened: no X display is set."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        const fs::path recording = home.cacheHome() / "recorded.raw";
        QProcess recorder;
        recorder.setProcessEnvironment(env);
        recorder.start("parec", {"-d", "out.monitor", "--raw", "--format=s16le", "--rate=44100",
                                 "--channels=1", "--latency-msec=10",
                                 QString::fromStdString(recording.string())});
        ASSERT_TRUE(recorder.waitForStarted(kPatienceMs));

        QProcessEnvironment failing = env;
        c.arrange(failing);
        QProcess game;
        game.setProcessEnvironment(failing);
        game.start(PONTIVAR_GAME, {});
        ASSERT_TRUE(game.waitForStarted(kPatienceMs));
        ASSERT_TRUE(finishes(game)) << "the game hung";
        const std::string said = errorOutput(game);
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << said;
        EXPECT_EQ(game.exitCode(), 1) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;

        QThread::msleep(300);
        recorder.terminate();
        recorder.waitForFinished(kPatienceMs);
        // The sentence takes seconds to say; a click or a cut-off word would not.
        QFile recorded(QString::fromStdString(recording.string()));
        ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
        EXPECT_GT(soundMs(recorded.readAll()), 1000) << "nothing was said";
    }
}

}  // namespace
