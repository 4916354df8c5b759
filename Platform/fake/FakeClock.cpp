#include "FakeClock.h"

#include <algorithm>

namespace pinwell::platform {

class FakeClock::FakeTimer final : public Timer {
public:
    explicit FakeTimer(FakeClock* clock) : m_clock(clock) { m_clock->m_timers.push_back(this); }
    ~FakeTimer() override
    {
        if (m_clock)
            std::erase(m_clock->m_timers, this);
    }
    void start(std::chrono::milliseconds interval) override
    {
        // A repeating timer needs a period, or advance() would never finish.
        const auto floor = std::chrono::milliseconds(m_singleShot ? 0 : 1);
        m_interval = std::max(interval, floor);
        m_deadline = m_clock->m_elapsed + m_interval;
        m_order = ++m_clock->m_sequence;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    void fire()
    {
        if (m_singleShot)
            m_active = false;
        else
            start(m_interval);
        if (auto callback = onTimeout)
            callback(); // may destroy this timer
    }

    FakeClock* m_clock;
    std::chrono::milliseconds m_interval{0};
    std::chrono::nanoseconds m_deadline{0};
    quint64 m_order = 0;
    bool m_active = false;
};

FakeClock::FakeClock(QDateTime start) : m_wallAtZero(start.toUTC())
{
}

FakeClock::~FakeClock()
{
    for (auto* timer : m_timers)
        timer->m_clock = nullptr;
}

QDateTime FakeClock::now() const
{
    const std::lock_guard lock(m_timeLock);
    return m_wallAtZero.addMSecs(
        std::chrono::duration_cast<std::chrono::milliseconds>(m_elapsed).count());
}

std::chrono::nanoseconds FakeClock::monotonic() const
{
    const std::lock_guard lock(m_timeLock);
    return m_elapsed;
}

void FakeClock::setElapsed(std::chrono::nanoseconds elapsed)
{
    const std::lock_guard lock(m_timeLock);
    m_elapsed = elapsed;
}

std::unique_ptr<Timer> FakeClock::makeTimer()
{
    return std::make_unique<FakeTimer>(this);
}

FakeClock::FakeTimer* FakeClock::nextDue(std::chrono::nanoseconds limit) const
{
    FakeTimer* best = nullptr;
    for (auto* timer : m_timers) {
        if (!timer->m_active || timer->m_deadline > limit)
            continue;
        if (!best || timer->m_deadline < best->m_deadline ||
            (timer->m_deadline == best->m_deadline && timer->m_order < best->m_order))
            best = timer;
    }
    return best;
}

void FakeClock::advance(std::chrono::milliseconds by)
{
    const auto target =
        m_elapsed + std::chrono::nanoseconds(std::max(by, std::chrono::milliseconds(0)));
    while (auto* timer = nextDue(target)) {
        setElapsed(std::max(m_elapsed, timer->m_deadline));
        timer->fire();
    }
    setElapsed(target);
}

void FakeClock::setWallTime(const QDateTime& wall)
{
    const std::lock_guard lock(m_timeLock);
    m_wallAtZero = wall.toUTC().addMSecs(
        -std::chrono::duration_cast<std::chrono::milliseconds>(m_elapsed).count());
}

int FakeClock::activeTimerCount() const
{
    return int(
        std::count_if(m_timers.begin(), m_timers.end(), [](auto* t) { return t->m_active; }));
}

} // namespace pinwell::platform
