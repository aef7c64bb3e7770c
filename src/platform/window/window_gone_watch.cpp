#include "platform/window/window_gone_watch.h"

#include <xcb/xproto.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <utility>

namespace plat {

WindowGoneWatch::WindowGoneWatch(QWidget& window, std::function<void()> gone)
    : window_(&window), gone_(std::move(gone)) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        installed_ = true;
    }
}

WindowGoneWatch::~WindowGoneWatch() {
    if (installed_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool WindowGoneWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (told_ || window_.isNull() || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event another client sent: one to be taken the same.
    if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
    // Compared with the window's id as it is now, never as it was: Qt may put
    // a new native window in the old one's place, and destroys the old one
    // itself. One Qt destroyed as the widget went has no id left to match.
    const WId current = window_->internalWinId();
    if (current == 0 || destroyed->window != current) return false;
    told_ = true;
    if (gone_) gone_();
    return false;
}

}  // namespace plat
