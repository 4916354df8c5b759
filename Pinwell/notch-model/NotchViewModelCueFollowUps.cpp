// What the cue operations do after a successful write: the woken cues, the visit of the cue and
// its system notifications.
#include "NotchViewModel.h"

#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

namespace {

// An open note whose reminder time has come.
bool isDueReminder(const Continuation& cue, const QDateTime& now)
{
    if (cue.completedAt)
        return false;
    const auto due = effectiveReminderDate(cue);
    return due && *due <= now;
}

} // namespace

void NotchViewModel::forgetPresentedCue(const QUuid& cueID)
{
    const qsizetype position = std::max<qsizetype>(m_presentedCueIDs.indexOf(cueID), 0);
    QList<QUuid> ids = m_presentedCueIDs;
    ids.removeAll(cueID);
    setPresentedCueIDs(ids);
    if (!m_reminder || m_reminder->id != cueID)
        return;
    const QList<Continuation> remaining = presentedCues();
    if (!remaining.isEmpty()) {
        const Continuation& next = remaining.at(std::min(position, remaining.size() - 1));
        setReminder(next);
        setState(NotchState{NotchState::Reminder{next.id}});
        setContextMatch(ContextMatch::evaluate(next, m_currentContext));
        return;
    }
    setReminder(std::nullopt);
    setContextMatch(ContextMatch::noMatch());
    dismiss();
}

QCoro::Task<void> NotchViewModel::rescheduleCueReminder(Continuation cue)
{
    const QPointer<NotchViewModel> self(this);
    if (cue.completedAt)
        co_return;
    const auto reminderDate = effectiveReminderDate(cue);
    const auto wakeDate = reminderDate ? reminderDate : cue.snoozedUntil;
    if (!wakeDate || *wakeDate <= now())
        co_return;
    if (reconciling()) {
        co_await reconcileReminders();
        co_return;
    }
    if (!m_preferences.systemNotifications())
        co_return;
    m_notificationService.removeNotifications(cue.id);
    m_notificationService.cancelNoteReminder(cue.id);
    auto scheduling = reminderDate ? m_notificationService.scheduleNoteReminder(cue)
                                   : m_notificationService.scheduleLaterNotification(cue);
    const auto scheduled = co_await std::move(scheduling);
    if (!self)
        co_return;
    if (scheduled.isError())
        setOperationError(localized(QStringLiteral(
            "The cue is saved, but its reminder notification could not be updated.")));
}

void NotchViewModel::stampDueReminderReturn(Continuation& cue) const
{
    const QDateTime current = now();
    if (!isDueReminder(cue, current))
        return;
    if (!cue.returnedAt || *cue.returnedAt < current)
        cue.returnedAt = current;
}

void NotchViewModel::acknowledgeDueReminder(const Continuation& cue)
{
    if (!isDueReminder(cue, now()))
        return;
    if (const auto key = ReminderReport::deliveryKey(cue))
        m_timedPeekKeys.insert(*key);
    if (ReminderReconciling* service = reconciling())
        service->markRemindersReviewed({cue});
}

void NotchViewModel::registerCuePresent(const QUuid& cueID)
{
    m_returnVisits.forgetVisits({cueID});
    m_returnVisits.registerPresent(cueID);
}

} // namespace pinwell
