// The snooze wake, the reminder refresh and the review of reminders to catch up on.
#include "NotchViewModel.h"

#include "Pinwell/storage/PinwellPreferences.h"

#include <QPointer>
#include <algorithm>

namespace pinwell {

namespace {

// When a cue next asks to be looked at: a note's reminder time (or the time it was set aside
// to), or the end of any other cue's set-aside time. Done cues have none.
std::optional<QDateTime> wakeDate(const Continuation& cue)
{
    if (cue.completedAt)
        return std::nullopt;
    // A reminder date wins over snoozedUntil, which is read only when effectiveReminderDate gives
    // nothing. A cue with neither yields nullopt and plays no part in the timer.
    if (const auto reminder = effectiveReminderDate(cue))
        return reminder;
    return cue.snoozedUntil;
}

} // namespace

// Keeps one timer, set for the nearest future wake date among the cues. It must be called again
// when the cues change, since the delay is worked out once from the list as it stands.
void NotchViewModel::scheduleSnoozeWake()
{
    m_snoozeWakeTask.cancel();
    const QDateTime now = this->now();
    std::optional<QDateTime> earliest;
    for (const Continuation& cue : std::as_const(m_cues->continuations())) {
        const auto date = wakeDate(cue);
        // Only dates strictly after now count. The callback below calls this method again, so a
        // date already reached would otherwise be picked each time and keep the timer firing.
        if (date && *date > now && (!earliest || *date < *earliest))
            earliest = date;
    }
    if (!earliest)
        return;
    // The delay is in seconds: a date 1500 ms ahead gives 1.5. The lower bound keeps a date only a
    // moment away from producing a wait near zero.
    const double seconds = std::max(double(now.msecsTo(*earliest)) / 1000.0, shortestWaitSeconds);
    m_snoozeWakeTask.schedule(DelayedAction::Seconds(seconds), [this] {
        refreshForCurrentContext();
        scheduleSnoozeWake();
    });
}

QCoro::Task<void> NotchViewModel::reconcileReminders()
{
    ReminderReconciling* service = reconciling();
    if (!service)
        co_return;
    // The view model can be destroyed while the service works, so members are touched after the
    // wait only if this guarded pointer still holds.
    QPointer<NotchViewModel> self(this);
    const ReminderReport report = co_await service->reconcileReminders(
        m_cues->continuations(), m_preferences.systemNotifications(), now());
    if (!self)
        co_return;
    setReminderReport(report);
}

QCoro::Task<void> NotchViewModel::refreshNotifications()
{
    QPointer<NotchViewModel> self(this);
    co_await reconcileReminders();
    if (self)
        m_notificationRefreshQueued = false;
}

void NotchViewModel::queueNotificationRefresh()
{
    // The flag folds a burst of requests into one queued refresh. It falls only once
    // refreshNotifications has finished reconciling, so a call made before then queues nothing.
    if (m_notificationRefreshQueued)
        return;
    m_notificationRefreshQueued = true;
    m_cues->enqueueMutation([this] { return refreshNotifications(); });
}

QList<Continuation> NotchViewModel::catchUpReminderCues() const
{
    const QSet<QUuid> ids(m_reminderReport.catchUpIDs.begin(), m_reminderReport.catchUpIDs.end());
    QList<Continuation> cues;
    for (const Continuation& cue : m_cues->continuations()) {
        if (!ids.contains(cue.id) || cue.completedAt)
            continue;
        const auto due = effectiveReminderDate(cue);
        // A cue counts as caught up once it has returned at or after its due time. Due at 09:00
        // and returned at 08:30, it is listed; returned at 09:00, it is not.
        if (due && (!cue.returnedAt || *cue.returnedAt < *due))
            cues.append(cue);
    }
    return cues;
}

void NotchViewModel::reviewCatchUpReminders()
{
    const QList<Continuation> cues = catchUpReminderCues();
    QSet<QUuid> ids;
    for (const Continuation& cue : cues)
        ids.insert(cue.id);
    // The list is emptied at once so that the catch-up disappears without waiting for the queue.
    // The cues are collected before this, because catchUpReminderCues reads the same report.
    ReminderReport report = m_reminderReport;
    report.catchUpIDs.clear();
    setReminderReport(report);
    m_cues->enqueueMutation([this, cues, ids] { return applyRemindersReviewed(cues, ids); });
}

QCoro::Task<void> NotchViewModel::applyRemindersReviewed(QList<Continuation> cues, QSet<QUuid> ids)
{
    if (ReminderReconciling* service = reconciling())
        service->markRemindersReviewed(cues);
    // The report is read afresh, since a reconcile may have replaced it while this mutation
    // waited. Only the reviewed IDs are removed, so others that arrived meanwhile stay.
    ReminderReport report = m_reminderReport;
    report.catchUpIDs.removeIf([&ids](const QUuid& id) { return ids.contains(id); });
    setReminderReport(report);
    co_return;
}

} // namespace pinwell
