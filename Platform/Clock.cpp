#include "Clock.h"

#include <QTimer>
#include <ctime>

namespace pinwell::platform {

namespace {

// The callback may destroy this timer (a finished sleep does), so the QTimer is released with
// deleteLater and the callback runs from a copy.
class QtTimer final : public Timer {
public:
    QtTimer() : m_timer(new QTimer)
    {
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, [this] {
            if (auto callback = onTimeout)
                callback();
        });
    }
    ~QtTimer() override
    {
        m_timer->stop();
        m_timer->disconnect();
        m_timer->deleteLater();
    }
    void start(std::chrono::milliseconds interval) override
    {
        m_timer->setSingleShot(m_singleShot);
        m_timer->start(interval);
    }
    void stop() override { m_timer->stop(); }
    bool isActive() const override { return m_timer->isActive(); }

private:
    QTimer* m_timer;
};

struct TimerAwaiter {
    Timer* timer;
    std::chrono::milliseconds delay;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h)
    {
        timer->setSingleShot(true);
        timer->onTimeout = [h] { h.resume(); };
        timer->start(delay);
    }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<void> Clock::sleep(std::chrono::milliseconds delay)
{
    auto timer = makeTimer();
    TimerAwaiter timeout{timer.get(), std::max(delay, std::chrono::milliseconds(0))};
    co_await timeout;
}

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

std::chrono::nanoseconds SystemClock::monotonic() const
{
    // Boot time, not the steady clock: it keeps counting while the machine sleeps, so a
    // countdown or a cache lifetime measured with it includes the time spent suspended.
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::unique_ptr<Timer> SystemClock::makeTimer()
{
    return std::make_unique<QtTimer>();
}

} // namespace pinwell::platform
