/*
 * Feeds the current time to the dashboard state from two timers and from system events, all of
 * which end in update(). Each update passes the time on and then measures the wait to the next
 * local midnight afresh. The timers run between setActive(true) and setActive(false), while the
 * event connections last as long as the object.
 */
#include "Pinwell/dashboard/ReminderFilterClock.h"

#include "Pinwell/dashboard/DashboardState.h"
#include "Platform/Clock.h"
#include "Platform/SystemEvents.h"

namespace pinwell {

ReminderFilterClock::ReminderFilterClock(DashboardState& state, platform::Clock& clock,
                                         std::function<QTimeZone()> timeZone,
                                         platform::SystemEvents* events, QObject* parent)
    : QObject(parent), m_state(state), m_clock(clock), m_timeZone(std::move(timeZone)),
      m_minute(clock.makeTimer()), m_midnight(clock.makeTimer())
{
    m_minute->onTimeout = [this] { update(); };
    m_midnight->setSingleShot(true);
    m_midnight->onTimeout = [this] { update(); };
    if (events) {
        connect(events, &platform::SystemEvents::timeZoneChanged, this, [this] {
            // Without this test an event would start the midnight timer again after
            // setActive(false) had stopped it.
            if (m_active)
                update();
        });
        connect(events, &platform::SystemEvents::didWake, this, [this] {
            if (m_active)
                update();
        });
        connect(events, &platform::SystemEvents::clockChanged, this, [this] {
            if (m_active)
                update();
        });
    }
}

ReminderFilterClock::~ReminderFilterClock() = default;

void ReminderFilterClock::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (!active) {
        m_minute->stop();
        m_midnight->stop();
        return;
    }
    m_minute->start(tick);
    // Brings the state up to date at once instead of a whole tick later, and arms midnight for the
    // first time.
    update();
}

void ReminderFilterClock::update()
{
    m_state.setReminderFilterNow(m_clock.now());
    armMidnight();
}

void ReminderFilterClock::armMidnight()
{
    const QTimeZone zone = m_timeZone();
    const QDateTime now = m_clock.now();
    if (!zone.isValid() || !now.isValid())
        return;
    // Goes by the calendar instead of adding 24 hours, since a day with a clock change can last 23
    // or 25. At 23:59:30 local time the wait is normally 30 seconds.
    const QDateTime next = now.toTimeZone(zone).date().addDays(1).startOfDay(zone);
    const qint64 wait = std::max<qint64>(now.msecsTo(next), 1);
    m_midnight->stop();
    m_midnight->start(std::chrono::milliseconds(wait));
}

} // namespace pinwell
