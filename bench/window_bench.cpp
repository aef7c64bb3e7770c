// What leaving the game open costs a laptop: the processor time of the real
// window while the game waits on the title and the betting screen, how often
// it paints meanwhile, and the memory held after a long game.
//
// Each figure is measured in a child process of its own, under Qt's offscreen
// platform and, when Xvfb is installed, under a real X server; one table of
// both is printed at the end.
#include <QApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/process/heap_tuning.h"
#include "window_runs.h"

namespace {

constexpr int kIdleSeconds = 20;
constexpr int kLongGameRounds = 300;
constexpr int kChildTimeoutMs = 15 * 60 * 1000;

using Figures = QMap<QString, QString>;

// Runs this program again as `run` under `environment`; its "figure value" lines.
Figures measureInChild(const QString& run, const QProcessEnvironment& environment) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"--run", run});
    Figures figures;
    if (!child.waitForFinished(kChildTimeoutMs) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s: the %s run failed\n",
                     qPrintable(environment.value("QT_QPA_PLATFORM")), qPrintable(run));
        child.kill();
        child.waitForFinished();
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() == 2) figures[QString(parts[0])] = QString(parts[1]);
    }
    return figures;
}

Figures measureAll(const QProcessEnvironment& environment) {
    Figures figures = measureInChild("idle", environment);
    figures.insert(measureInChild("long-game", environment));
    return figures;
}

// An X server of our own on a free display; empty when Xvfb is not installed
// or does not start.
QString startXvfb(QProcess& server) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) return {};
    server.start(
        xvfb, {"-displayfd", "1", "-screen", "0", "1920x1080x24", "-noreset", "-nolisten", "tcp"});
    QByteArray display;
    while (!display.contains('\n') && server.waitForReadyRead(10000)) {
        display += server.readAllStandardOutput();
    }
    if (display.trimmed().isEmpty()) return {};
    return ":" + QString(display.trimmed());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--run") == 0) {
        // As the program itself starts.
        plat::releaseLargeBlocksWhenFreed();
        QApplication app(argc, argv);
        if (std::strcmp(argv[2], "idle") == 0) return bench::runIdleWindow(kIdleSeconds);
        if (std::strcmp(argv[2], "long-game") == 0) return bench::runLongGame(kLongGameRounds);
        return 2;
    }
    QCoreApplication app(argc, argv);

    // A private home for the settings and the saved game, and a full-HD screen.
    QTemporaryDir home;
    QFile screen(home.filePath("screen.json"));
    if (!screen.open(QIODevice::WriteOnly)) return 1;
    screen.write(
        R"({"screens":[{"name":"s0","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96}]})");
    screen.close();
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    base.insert("XDG_CACHE_HOME", home.filePath("cache"));
    base.insert("XDG_CONFIG_HOME", home.filePath("config"));

    QProcessEnvironment offscreen = base;
    offscreen.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName());
    std::vector<std::pair<QString, Figures>> columns;
    columns.emplace_back("offscreen", measureAll(offscreen));

    QProcess server;
    const QString display = startXvfb(server);
    if (!display.isEmpty()) {
        QProcessEnvironment x = base;
        x.insert("QT_QPA_PLATFORM", "xcb");
        x.insert("DISPLAY", display);
        columns.emplace_back("Xvfb " + display, measureAll(x));
        server.terminate();
        server.waitForFinished();
    } else {
        std::printf("(no Xvfb: measured under the offscreen platform only)\n");
    }

    const std::pair<const char*, const char*> rows[] = {
        {"CPU of an empty 10 Hz Qt timer, % of a core", "idle_cpu_empty_timer"},
        {"CPU idle on the title screen, % of a core", "idle_cpu_title"},
        {"  of it the window's own thread", "idle_cpu_main_thread_title"},
        {"  of it the sound output's thread", "idle_cpu_sound_thread_title"},
        {"  the sound thread's wake-ups a second", "idle_sound_wakeups_per_second_title"},
        {"CPU idle on the betting screen, % of a core", "idle_cpu_betting"},
        {"  of it the window's own thread", "idle_cpu_main_thread_betting"},
        {"  of it the sound output's thread", "idle_cpu_sound_thread_betting"},
        {"  the sound thread's wake-ups a second", "idle_sound_wakeups_per_second_betting"},
        {"paints per idle second, title screen", "idle_paints_per_second_title"},
        {"paints per idle second, betting screen", "idle_paints_per_second_betting"},
        {"RSS on the title screen, MiB", "rss_title_mib"},
        {"rounds of the long game", "long_game_rounds"},
        {"RSS after the long game, MiB", "rss_long_game_mib"},
        {"peak RSS in the long game, MiB", "peak_rss_long_game_mib"},
    };
    std::printf("\n%-46s", "figure");
    for (const auto& [name, figures] : columns) std::printf(" %14s", qPrintable(name));
    std::printf("\n");
    for (const auto& [label, key] : rows) {
        std::printf("%-46s", label);
        for (const auto& [name, figures] : columns) {
            std::printf(" %14s", qPrintable(figures.value(key, "-")));
        }
        std::printf("\n");
    }
    return 0;
}
