// The snooze wake: the pill refreshes when the next cue asks to be looked at.
#include "NotchViewModel.h"

#include <algorithm>

namespace pinwell {

namespace {

// When a cue next asks to be looked at: a note's reminder time (or the time it was set aside
// to), or the end of any other cue's set-aside time. Done cues have none.
std::optional<QDateTime> wakeDate(const Continuation& cue)
{
    if (cue.completedAt)
        return std::nullopt;
    if (const auto reminder = effectiveReminderDate(cue))
        return reminder;
    return cue.snoozedUntil;
}

} // namespace

void NotchViewModel::scheduleSnoozeWake()
{
    m_snoozeWakeTask.cancel();
    const QDateTime now = this->now();
    std::optional<QDateTime> earliest;
    for (const Continuation& cue : std::as_const(m_cues->continuations())) {
        const auto date = wakeDate(cue);
        if (date && *date > now && (!earliest || *date < *earliest))
            earliest = date;
    }
    if (!earliest)
        return;
    const double seconds = std::max(double(now.msecsTo(*earliest)) / 1000.0, shortestWaitSeconds);
    m_snoozeWakeTask.schedule(DelayedAction::Seconds(seconds), [this] {
        refreshForCurrentContext();
        scheduleSnoozeWake();
    });
}

} // namespace pinwell
