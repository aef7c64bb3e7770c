#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <functional>

class QWidget;

namespace plat {

// Tells, once, that another program on the X display destroyed a window
// (as `xdotool windowclose` does): no close is asked for, and Qt 6.4 takes
// no notice, so the program would run on with nothing to show it and no way
// to type into it. Watches nothing on other window systems, where no other
// program can take a window away.
//
// `gone` is called from inside the window system's event handling.
class WindowGoneWatch : public QAbstractNativeEventFilter {
public:
    WindowGoneWatch(QWidget& window, std::function<void()> gone);
    ~WindowGoneWatch() override;
    WindowGoneWatch(const WindowGoneWatch&) = delete;
    WindowGoneWatch& operator=(const WindowGoneWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;
    std::function<void()> gone_;
    bool installed_ = false;
    bool told_ = false;
};

}  // namespace plat
