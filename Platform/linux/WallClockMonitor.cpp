/*
 * Turns a cancelled timerfd wait into a Qt signal: the constructor arms the timer, a socket
 * notifier calls `readyRead` when the descriptor becomes readable, and that arms the timer again
 * before it emits `changed`.
 */
#include "Platform/linux/WallClockMonitor.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace pinwell::platform {

WallClockMonitor::WallClockMonitor(QObject* parent) : QObject(parent)
{
    m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    // Without a working timer the descriptor is closed and set to -1, so the destructor does not
    // close it a second time and no notifier is made.
    if (m_fd < 0 || !arm()) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WallClockMonitor::readyRead);
}

WallClockMonitor::~WallClockMonitor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool WallClockMonitor::arm()
{
    // An absolute expiry that is never reached; only a setting of the clock ends the wait.
    itimerspec far{};
    far.it_value.tv_sec = 0x7fffffff;
    return timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) == 0;
}

void WallClockMonitor::readyRead()
{
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
    if (n < 0 && errno == ECANCELED) {
        arm();
        emit changed();
        return;
    }
    arm();
}

} // namespace pinwell::platform
