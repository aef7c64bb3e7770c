/*
 * Works out, before Qt starts, which platform plugins Qt would try and checks each one in that
 * order. An X display is checked by connecting with xcb. A Wayland desktop is checked by looking
 * for Qt's Wayland plugin and then connecting with wayland-client. The walk ends with an empty
 * answer at the first platform that opens, or at any platform not checked here. If every platform
 * fails, the reasons are joined into one sentence. Each test connection is closed straight after
 * it is made, so Qt can open its own.
 */
#include "platform/window/window_system.h"

#include <wayland-client.h>
#include <xcb/xcb.h>
#include <QDir>
#include <QLibraryInfo>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace plat {

namespace {

// An unset variable reads as an empty string, so callers test for emptiness, never for null.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The platforms Qt tries, in order: the first that opens is used.
std::vector<std::string> platformsQtTries(int argc, const char* const* argv) {
    // The default is X alone; only a Wayland session outside GNOME puts Wayland first, with X
    // after it.
    std::string names = "xcb";
    const std::string session = environment("XDG_SESSION_TYPE");
    if (session == "wayland") {
        // Qt leaves GNOME's Wayland session to X unless asked.
        const bool gnome =
            qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower().contains("gnome") ||
            qEnvironmentVariable("XDG_SESSION_DESKTOP").toLower().contains("gnome");
        if (!gnome) names = "wayland;xcb";
    }
    // QT_QPA_PLATFORM overrides the session guess, and a platform argument overrides both; when
    // several are given the last one wins. A flag in last place has no value after it and is
    // ignored.
    if (const std::string asked = environment("QT_QPA_PLATFORM"); !asked.empty()) names = asked;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            names = argv[i + 1];
        }
    }
    std::vector<std::string> platforms;
    size_t start = 0;
    // The test is <= so the piece after the last ';' is read too: "wayland;xcb" gives "wayland",
    // then "xcb", then stops at start 12. An empty string or ";;" gives no names at all.
    while (start <= names.size()) {
        size_t end = names.find(';', start);
        if (end == std::string::npos) end = names.size();
        // Options follow the name after a colon.
        std::string name = names.substr(start, end - start);
        name = name.substr(0, name.find(':'));
        if (!name.empty()) platforms.push_back(name);
        start = end + 1;
    }
    return platforms;
}

bool xDisplayOpens(const std::string& display) {
    // The connection is closed whether or not it opened; only its error state is kept.
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}

bool qtHasWaylandSupport() {
    // The plugin is searched for where Qt loads platform plugins: the override folder if set, else
    // Qt's plugin path plus "platforms".
    QString folder = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (folder.isEmpty()) folder = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
    return !QDir(folder).entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty();
}

bool waylandDesktopOpens() {
    // A socket handed down by the compositor is Qt's to take; it is not used up here.
    if (!environment("WAYLAND_SOCKET").empty()) return true;
    // A null name connects to WAYLAND_DISPLAY, or to the default socket when that is unset.
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return false;
    wl_display_disconnect(display);
    return true;
}

}  // namespace

std::string windowSystemUnreachable(int argc, const char* const* argv) {
    std::string reasons;
    auto tell = [&reasons](const std::string& reason) {
        if (!reasons.empty()) reasons += ", and ";
        reasons += reason;
    };
    // The first platform that opens returns at once, dropping any earlier reasons; reasons survive
    // only when every platform fails.
    for (const std::string& platform : platformsQtTries(argc, argv)) {
        if (platform == "xcb") {
            const std::string display = environment("DISPLAY");
            if (display.empty()) {
                tell("no X display is set");
            } else if (!xDisplayOpens(display)) {
                tell("the X display \"" + display + "\" cannot be opened");
            } else {
                return {};
            }
        } else if (platform.starts_with("wayland")) {
            std::string name = environment("WAYLAND_DISPLAY");
            // The name is only for the message; the connection itself uses libwayland's own
            // default.
            if (name.empty()) name = "wayland-0";
            if (!qtHasWaylandSupport()) {
                tell("the Wayland desktop needs Qt's Wayland support, the package qt6-wayland");
            } else if (!waylandDesktopOpens()) {
                tell("the Wayland desktop \"" + name + "\" cannot be reached");
            } else {
                return {};
            }
        } else {
            // Offscreen, a framebuffer, VNC: Qt knows best whether it opens.
            return {};
        }
    }
    // When no platform names were found, no reason was told and the answer is empty.
    return reasons.empty() ? std::string() : "no window can be opened: " + reasons;
}

}  // namespace plat
