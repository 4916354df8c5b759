#pragma once

#include <QObject>
#include <QTimeZone>
#include <functional>
#include <memory>

namespace pinwell {

class DashboardState;
namespace platform {
class Clock;
class SystemEvents;
class Timer;
} // namespace platform

// Keeps the dashboard's reminder moment current: when it starts, once a minute, at local
// midnight, when the time zone or the wall clock changes and when the machine wakes; each
// update sets the midnight wait again. It runs only while `setActive(true)`.
class ReminderFilterClock : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds tick{60'000};

    ReminderFilterClock(DashboardState& state, platform::Clock& clock,
                        std::function<QTimeZone()> timeZone, platform::SystemEvents* events,
                        QObject* parent = nullptr);
    ~ReminderFilterClock() override;

    void setActive(bool active);
    bool isActive() const { return m_active; }

private:
    void update();
    void armMidnight();

    DashboardState& m_state;
    platform::Clock& m_clock;
    std::function<QTimeZone()> m_timeZone;
    std::unique_ptr<platform::Timer> m_minute;
    std::unique_ptr<platform::Timer> m_midnight;
    bool m_active = false;
};

} // namespace pinwell
