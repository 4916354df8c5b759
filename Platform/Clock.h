#pragma once

#include <QDateTime>
#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

namespace pinwell::platform {

// A timer created by a Clock. It calls `onTimeout` on the thread that owns the clock.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }

    std::function<void()> onTimeout;

protected:
    bool m_singleShot = false;
};

// Wall time, a continuous clock and timers. Code that waits or reads the time takes a Clock, so
// tests can drive it with FakeClock and never sleep.
//
// Threads: `now()` and `monotonic()` may be called from any thread at any time (actors read the
// time on their workers). Timers, `sleep` and whatever moves a clock's time belong to the thread
// that created the clock.
class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;                      // wall time, UTC; any thread
    virtual std::chrono::nanoseconds monotonic() const = 0; // never goes back; counts through sleep
    virtual std::unique_ptr<Timer> makeTimer() = 0;

    // Suspends the calling coroutine for `delay`. The sleep cannot be cancelled: callers compare
    // a generation number or token after it returns.
    QCoro::Task<void> sleep(std::chrono::milliseconds delay);

    // The process-wide real clock.
    static Clock& system();
};

// The real clock: QDateTime, a steady clock and QTimer.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    std::chrono::nanoseconds monotonic() const override;
    std::unique_ptr<Timer> makeTimer() override;
};

} // namespace pinwell::platform
