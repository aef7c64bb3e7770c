// Windows watched for their destruction, in a process of their own: Qt takes
// one window system a process, and the tests' own is offscreen.
//
//   pontivar-window-gone-probe [--renew] TITLE...
//
// Shows a window of each title, each with a watch of its own, and prints
// "TITLE gone" each time a watch tells. A title after --renew has its first
// native window, never titled nor shown, replaced by Qt with another before
// it is shown: Qt destroys the first itself. Runs until it is ended.
#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/window/window_gone_watch.h"

namespace {

struct Watched {
    QString title;
    bool renew = false;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<plat::WindowGoneWatch> watch;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<Watched> windows;
    bool renew = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--renew") == 0) {
            renew = true;
            continue;
        }
        Watched& w = windows.emplace_back();
        w.title = QString::fromLocal8Bit(argv[i]);
        w.renew = renew;
        renew = false;
    }
    if (windows.empty()) {
        std::fprintf(stderr, "usage: %s [--renew] TITLE...\n", argv[0]);
        return 2;
    }
    int left = 0;
    for (Watched& w : windows) {
        w.window = std::make_unique<QWidget>();
        w.window->setGeometry(left, 0, 200, 150);
        left += 210;
        const QByteArray line = (w.title + " gone\n").toLocal8Bit();
        w.watch = std::make_unique<plat::WindowGoneWatch>(*w.window, [line] {
            std::fputs(line.constData(), stdout);
            std::fflush(stdout);
        });
        if (w.renew) {
            w.window->winId();
            w.window->windowHandle()->destroy();
            w.window->windowHandle()->create();
        }
        w.window->setWindowTitle(w.title);
        w.window->show();
    }
    return app.exec();
}
