#pragma once

#include "Platform/Clock.h"

#include <QDateTime>
#include <QTimeZone>
#include <mutex>
#include <vector>

namespace pinwell::platform {

// A clock that only moves when a test moves it. Timers fire inside `advance`, in deadline order
// (ties in the order they were started), with `now()` set to each timer's deadline as it fires;
// timers started by a callback fire in the same `advance` when their deadline falls within it.
// `now()` and `monotonic()` may be read from any thread while the test's thread moves the time.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC));
    ~FakeClock() override;

    QDateTime now() const override;
    std::chrono::nanoseconds monotonic() const override;
    std::unique_ptr<Timer> makeTimer() override;

    void advance(std::chrono::milliseconds by);
    // Moves wall time only, as a user changing the system clock would; timers are unaffected.
    void setWallTime(const QDateTime& wall);
    int activeTimerCount() const;

    class FakeTimer;

private:
    friend class FakeTimer;
    FakeTimer* nextDue(std::chrono::nanoseconds limit) const;

    void setElapsed(std::chrono::nanoseconds elapsed);

    // Written only on the test's thread, under the lock; read anywhere under it.
    mutable std::mutex m_timeLock;
    QDateTime m_wallAtZero;
    std::chrono::nanoseconds m_elapsed{0};
    std::vector<FakeTimer*> m_timers;
    quint64 m_sequence = 0;
};

} // namespace pinwell::platform
