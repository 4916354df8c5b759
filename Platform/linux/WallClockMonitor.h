#pragma once

#include <QObject>

class QSocketNotifier;

namespace pinwell::platform {

// Tells when the system's wall clock is set (by the user, or by time synchronisation jumping it):
// a real-time timer armed far in the future whose expiry the kernel cancels when the clock is
// set (timerfd with TFD_TIMER_CANCEL_ON_SET). Where that is not available it stays silent.
class WallClockMonitor : public QObject {
    Q_OBJECT
public:
    explicit WallClockMonitor(QObject* parent = nullptr);
    ~WallClockMonitor() override;

signals:
    void changed();

private:
    bool arm();
    void readyRead();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace pinwell::platform
