// What follows in the pill when the cue operations change the cues: the woken cues, the reminder
// card, the visits, the reminders and the link previews.
#include "NotchViewModel.h"

#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

// The cue is taken by value because the coroutine can suspend and still needs it afterwards.
QCoro::Task<void> NotchViewModel::rescheduleCueReminder(Continuation cue)
{
    const QPointer<NotchViewModel> self(this);
    if (cue.completedAt)
        co_return;
    const auto reminderDate = effectiveReminderDate(cue);
    // A reminder date wins over the snooze time: with a reminder at 15:00 and a snooze until
    // 14:00, 15:00 is used. A time equal to now counts as past and schedules nothing.
    const auto wakeDate = reminderDate ? reminderDate : cue.snoozedUntil;
    if (!wakeDate || *wakeDate <= now())
        co_return;
    // Where a reconciling service exists, it takes over the whole job. This comes before the
    // preference check, so reconciling also runs with system notifications turned off.
    if (m_reminders->reconciling()) {
        co_await reconcileReminders();
        co_return;
    }
    if (!m_preferences.systemNotifications())
        co_return;
    // Both kinds of notification are withdrawn before scheduling, so a cue that moved from a
    // snooze to a reminder doesn't keep the old one.
    m_notificationService.removeNotifications(cue.id);
    m_notificationService.cancelNoteReminder(cue.id);
    auto scheduling = reminderDate ? m_notificationService.scheduleNoteReminder(cue)
                                   : m_notificationService.scheduleLaterNotification(cue);
    const auto scheduled = co_await std::move(scheduling);
    // The model can be destroyed during the wait, so no member may be touched before this check.
    if (!self)
        co_return;
    if (scheduled.isError())
        m_cues->setOperationError(QStringLiteral(
            "The cue is saved, but its reminder notification could not be updated."));
}

void NotchViewModel::acknowledgeDueReminder(const Continuation& cue)
{
    // A cue whose reminder isn't due is left alone, so opening it early doesn't use up its
    // reminder.
    if (!CueOperations::isDueReminder(cue, now()))
        return;
    m_waking->markReminderPeeked(cue);
    if (ReminderReconciling* service = m_reminders->reconciling())
        service->markRemindersReviewed({cue});
}

void NotchViewModel::openCueDetails(const QUuid& cueID)
{
    // The notch goes back to rest before the window is asked to open the cue.
    dismiss();
    windowRequests().requestOpenContinuation(cueID);
}

void NotchViewModel::cueWorkEnded()
{
    m_pillWaking->refreshForCurrentContext();
}

void NotchViewModel::cueTimesChanged()
{
    m_waking->scheduleSnoozeWake();
}

void NotchViewModel::cueRewritten(const Continuation& cue)
{
    // The pill holds its own copy of the reminder cue, so it is replaced when that same cue is
    // rewritten; a card for another cue stays.
    if (m_pill.reminder() && m_pill.reminder()->id == cue.id)
        m_pill.setReminder(cue);
}

void NotchViewModel::cueLeftWoken(const QUuid& cueID)
{
    m_pillWaking->forgetPresentedCue(cueID);
}

void NotchViewModel::cuePresent(const QUuid& cueID)
{
    m_waking->registerPresent(cueID);
}

void NotchViewModel::forgetVisits(const QSet<QUuid>& cueIDs)
{
    m_waking->visits().forgetVisits(cueIDs);
}

void NotchViewModel::pendingCuesChanged()
{
    // The sleeping state carries the pending flag as a value, so it must be rebuilt when the cues
    // change. Other states are not interrupted.
    if (m_pill.state().kind() == NotchState::Kind::sleeping)
        m_pill.setState(NotchState{NotchState::Sleeping{m_cues->hasPendingContinuations()}});
}

std::optional<LinkPreviewSnapshot> NotchViewModel::linkPreviewOf(const QUuid& cueID) const
{
    return m_previews->keptPreview(cueID);
}

void NotchViewModel::linkPreviewRestored(const QUuid& cueID, const LinkPreviewSnapshot& preview)
{
    m_previews->restorePreview(cueID, preview);
}

void NotchViewModel::cuesDeleted(const QSet<QUuid>& cueIDs)
{
    m_previews->forgetCues(cueIDs);
}

QCoro::Task<void> NotchViewModel::reconcileReminders()
{
    return m_reminders->reconcileReminders();
}

void NotchViewModel::linkPreviewsCleared()
{
    m_previews->clearPreviews();
}

void NotchViewModel::allCueDataDeleted()
{
    m_waking->forgetAll();
    m_pill.setPresentedCueIDs({});
    m_pill.setReminder(std::nullopt);
    m_pill.setContextMatch(ContextMatch::noMatch());
    // What else the program kept about past cues goes too: a failed save that Retry would write
    // again, the phrases learnt from saved notes and the reminders that already peeked.
    m_saving->setFailedSave(std::nullopt);
    m_preferences.setLocalCompletionHistory(std::nullopt);
    // This comes last so that the pill goes to rest after its cues, reminder and match have been
    // emptied.
    dismiss();
}

} // namespace pinwell
