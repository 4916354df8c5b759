/*
 * Keeps one action and its due moment on the clock's monotonic time, and arms a single-shot timer
 * towards it. Each timeout goes to `fire`, which arms again while time is left or runs the action.
 */
#include "DelayedAction.h"

#include <cmath>

namespace pinwell {

namespace {

std::chrono::nanoseconds boundedDelay(DelayedAction::Seconds delay)
{
    const double seconds = delay.count();
    // NaN and infinite delays become zero. The cap is applied while the value is still a double,
    // since converting one too large for the nanosecond count is undefined.
    if (!std::isfinite(seconds) || seconds <= 0)
        return std::chrono::nanoseconds(0);
    const double longest = std::chrono::duration<double>(DelayedAction::longest).count();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        DelayedAction::Seconds(std::min(seconds, longest)));
}

} // namespace

DelayedAction::DelayedAction(platform::Clock& clock) : m_clock(clock)
{
}

DelayedAction::~DelayedAction() = default;

void DelayedAction::schedule(Seconds delay, std::function<void()> action)
{
    m_action = std::move(action);
    m_due = m_clock.monotonic() + boundedDelay(delay);
    if (!m_timer) {
        m_timer = m_clock.makeTimer();
        m_timer->setSingleShot(true);
        m_timer->onTimeout = [this] { fire(); };
    }
    arm();
}

void DelayedAction::cancel()
{
    m_action = nullptr;
    if (m_timer)
        m_timer->stop();
}

void DelayedAction::arm()
{
    using namespace std::chrono;
    const nanoseconds left = std::max(m_due - m_clock.monotonic(), nanoseconds(0));
    // Rounded up, so that the timer never fires before the due time.
    const milliseconds wait = std::min(ceil<milliseconds>(left), duration_cast<milliseconds>(step));
    m_timer->start(wait);
}

void DelayedAction::fire()
{
    if (!m_action)
        return;
    // A 60-hour wait passes here twice, armed as 24, 24 and then 12 hours.
    if (m_clock.monotonic() < m_due) {
        arm();
        return;
    }
    // Emptied before the call, so that the action can itself schedule the next one.
    auto action = std::exchange(m_action, nullptr);
    action();
}

} // namespace pinwell
