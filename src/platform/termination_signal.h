#pragma once

#include <QObject>

class QSocketNotifier;

namespace plat {

// SIGTERM, the system's request that a program end (at logout, from a service
// manager, from a test), delivered as a Qt signal in the event loop, where
// the program can end cleanly. Only one may exist at a time. A SIGTERM that
// was blocked when the program started is delivered once this exists.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

signals:
    void received();

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace plat
