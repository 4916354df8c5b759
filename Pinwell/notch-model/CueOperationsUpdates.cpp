// Operations on saved cues: each marks the cue busy and queues one update on the mutation chain.
#include "CueOperations.h"

#include "Pinwell/notch-model/CueFollowUps.h"

#include "Pinwell/model/CueText.h"
#include "Pinwell/model/JsonCoding.h"
#include "Pinwell/services/ReminderReconciling.h"
#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

namespace {

const QString cueGoneText = QStringLiteral("This cue is no longer available.");

// Complete and skipped exclude each other. Skipping a completed item clears its completion, and
// completing a skipped item clears the skip. A payload that is no checklist, or an unknown item
// id, leaves the cue as it is.
void toggleItem(Continuation& cue, const QUuid& itemID, bool skip)
{
    auto* checklist = cue.payload.as<ContinuationPayload::Checklist>();
    if (!checklist)
        return;
    for (ChecklistItem& item : checklist->items) {
        if (item.id != itemID)
            continue;
        if (skip) {
            item.isComplete = false;
            // The cleared state is stored as no value, not as `false`: both an absent value and
            // `false` turn into `true`, and `true` turns into an absent value.
            item.skipped = item.skipped.value_or(false) ? std::nullopt : std::optional<bool>(true);
        } else {
            item.isComplete = !item.isComplete;
            item.skipped = std::nullopt;
        }
        return;
    }
}

} // namespace

// A reminder due exactly at `now` is already due. Done cues and cues without a reminder date never
// are.
bool CueOperations::isDueReminder(const Continuation& cue, const QDateTime& now)
{
    if (cue.completedAt)
        return false;
    const auto due = effectiveReminderDate(cue);
    return due && *due <= now;
}

// The cue is marked busy at once, not when its turn comes, so callers that check the mark refuse a
// second operation while this one waits in the queue.
void CueOperations::queueCueUpdate(CueUpdate update)
{
    markBusy(update.cueID);
    setOperationError(std::nullopt);
    enqueueMutation([this, update = std::move(update)] { return performCueUpdate(update); });
}

// Runs one update from lookup to follow-up. The change is made on a copy, the copy is written, and
// only a successful write reaches the cue list, so a failed write leaves the list showing what is
// stored.
QCoro::Task<void> CueOperations::performCueUpdate(CueUpdate update)
{
    const QPointer<CueOperations> self(this);
    // Unmarks before calling back, so the completion may start another operation on the same cue;
    // `updateNote`, for one, refuses busy cues.
    const auto finish = [this, &update](bool stored) {
        unmarkBusy(update.cueID);
        if (update.completion)
            update.completion(stored);
    };
    // Looked up when the update runs, because a mutation ahead of it in the queue may have changed
    // or removed the cue.
    const Continuation* stored = findCue(update.cueID);
    if (!stored) {
        setOperationError(cueGoneText);
        finish(false);
        co_return;
    }
    if (update.precondition && !update.precondition(*stored)) {
        setOperationError(update.failureText);
        finish(false);
        co_return;
    }
    Continuation cue = *stored;
    update.change(cue);
    cue.updatedAt = now();
    auto writing = m_repository.update(cue);
    const StorageStatus written = co_await std::move(writing);
    if (!self)
        co_return;
    if (written.isError()) {
        setOperationError(LocalizedMessage::sentences(
            {update.failureText, QStringLiteral("Your previous cue is still saved.")}));
        finish(false);
        co_return;
    }
    // Cleared before the follow-up runs, so that an error set by the follow-up stays visible.
    setOperationError(std::nullopt);
    upsertContinuation(cue);
    m_followUps.cueRewritten(cue);
    m_followUps.cueTimesChanged();
    if (update.followUp) {
        // A follow-up may be a lambda coroutine that reads its captures through the function
        // object in `update`. That object lives in this coroutine's frame, so the task has to be
        // awaited here and not handed on.
        auto following = update.followUp(cue);
        co_await std::move(following);
        if (!self)
            co_return;
    }
    // Reports that the cue was stored. A follow-up that could not schedule a notification still
    // ends in `true`.
    finish(true);
}

// Completing also ends a set-aside time, so the cue cannot be both Done and Later. Visits and
// notifications are dropped only after the write has succeeded.
void CueOperations::markDone(const QUuid& cueID)
{
    queueCueUpdate({
        cueID,
        {},
        QStringLiteral("Pinwell could not mark this cue Done."),
        [this](Continuation& cue) {
            cue.completedAt = now();
            cue.snoozedUntil = std::nullopt;
        },
        [this](Continuation cue) -> QCoro::Task<void> {
            m_followUps.forgetVisits({cue.id});
            m_notificationService.removeNotifications(cue.id);
            m_notificationService.cancelNoteReminder(cue.id);
            m_followUps.cueLeftWoken(cue.id);
            co_return;
        },
    });
}

// Returns the message to show, or nothing when the time is accepted. At 12:00:00, a time of
// 12:00:29 is refused and 12:00:30 is accepted. Validity is tested first, so an invalid date never
// reaches the comparison.
std::optional<QString> CueOperations::setAsideRefusal(const QDateTime& until) const
{
    // A date from outside (a URL command, a picker) must be one a cue can store.
    if (!until.isValid() || !isStorableDate(until) || until < now().addSecs(30))
        return QStringLiteral("Choose a time at least 30 seconds from now.");
    return std::nullopt;
}

// Works on Done cues too: clearing `completedAt` reopens the cue as Later. The time is checked
// here, before the cue is marked busy, so a refusal queues nothing.
void CueOperations::setAside(const QUuid& cueID, const QDateTime& until)
{
    if (const std::optional<QString> refusal = setAsideRefusal(until)) {
        setOperationError(*refusal);
        return;
    }
    queueCueUpdate({
        cueID,
        {},
        QStringLiteral("Pinwell could not set this cue aside."),
        [until](Continuation& cue) {
            cue.snoozedUntil = until;
            cue.completedAt = std::nullopt;
        },
        [this](Continuation cue) -> QCoro::Task<void> {
            const QPointer<CueOperations> self(this);
            m_followUps.forgetVisits({cue.id});
            m_notificationService.removeNotifications(cue.id);
            // A reconciling service derives its notifications from the whole cue list, which
            // already holds the new time. Any other service is asked for this one notification,
            // and only if system notifications are switched on.
            if (reconciling()) {
                co_await m_followUps.reconcileReminders();
            } else if (m_preferences.systemNotifications()) {
                auto scheduling = m_notificationService.scheduleLaterNotification(cue);
                const auto scheduled = co_await std::move(scheduling);
                // Only the notification failed; the set-aside time is stored and stays.
                if (self && scheduled.isError())
                    setOperationError(withDescription(
                        QStringLiteral("The cue is set to Later, but its desktop notification "
                                       "could not be scheduled. It will still wait until that "
                                       "time. {0}"),
                        platform::message(scheduled.error())));
            }
            if (self)
                m_followUps.cueLeftWoken(cue.id);
        },
    });
}

// Reopens a completed cue. A cue that is busy, gone or not completed is ignored without a message.
void CueOperations::markWaiting(const QUuid& cueID)
{
    const Continuation* cue = findCue(cueID);
    if (m_busyContinuationIDs.contains(cueID) || !cue || !cue->completedAt)
        return;
    queueCueUpdate({
        cueID,
        {},
        QStringLiteral("Pinwell could not mark this cue Waiting."),
        [this](Continuation& cue) {
            cue.completedAt = std::nullopt;
            cue.snoozedUntil = std::nullopt;
            // Must follow the clearing of `completedAt`, since a completed cue never counts as due
            // and would not be stamped. The stamp keeps a reminder that passed while the cue was
            // Done from being raised as new.
            stampDueReminderReturn(cue);
        },
        [this](Continuation cue) -> QCoro::Task<void> {
            m_followUps.cuePresent(cue.id);
            m_followUps.acknowledgeDueReminder(cue);
            auto rescheduling = m_followUps.rescheduleCueReminder(cue);
            co_await std::move(rescheduling);
        },
    });
}

void CueOperations::toggleChecklistItem(const QUuid& cueID, const QUuid& itemID)
{
    queueChecklistToggle(cueID, itemID, false);
}

void CueOperations::toggleChecklistItemSkipped(const QUuid& cueID, const QUuid& itemID)
{
    queueChecklistToggle(cueID, itemID, true);
}

// Both kinds of toggle share this path. The item is looked up when the queued update runs, so the
// toggle starts from the item's state at that moment.
void CueOperations::queueChecklistToggle(const QUuid& cueID, const QUuid& itemID, bool skip)
{
    queueCueUpdate({
        cueID,
        {},
        QStringLiteral("Pinwell could not update this checklist."),
        [itemID, skip](Continuation& cue) { toggleItem(cue, itemID, skip); },
        [this](Continuation cue) { return refreshChecklistLaterNotification(cue); },
    });
}

// Replaces the pending notification of a cue that is set aside to a future time, so that it is
// scheduled from the changed checklist. Other cues need nothing here.
QCoro::Task<void> CueOperations::refreshChecklistLaterNotification(Continuation cue)
{
    const QPointer<CueOperations> self(this);
    if (cue.completedAt || !cue.snoozedUntil || *cue.snoozedUntil <= now())
        co_return;
    // Removed before the preference is read, so an old notification also goes away when system
    // notifications are switched off.
    m_notificationService.removeNotifications(cue.id);
    if (!m_preferences.systemNotifications())
        co_return;
    auto scheduling = m_notificationService.scheduleLaterNotification(cue);
    const auto scheduled = co_await std::move(scheduling);
    if (!self)
        co_return;
    if (scheduled.isError())
        setOperationError(withDescription(QStringLiteral("The checklist is saved, but its desktop "
                                                         "notification could not be updated. {0}"),
                                          platform::message(scheduled.error())));
}

// Calls `completion` exactly once with the outcome if the object lives that long: at once with
// `false` on a refusal, otherwise when the queued update ends. It is moved into the update only
// after the last check, because `refuse` refers to it.
void CueOperations::updateNote(const QUuid& cueID, const QString& written,
                               std::function<void(bool)> completion)
{
    const QString text = cue_text::cleaned(written);
    const auto refuse = [&](const std::optional<QString>& error) {
        if (error)
            setOperationError(error);
        if (completion)
            completion(false);
    };
    // Refused without a message, which leaves an error already shown in place.
    if (m_busyContinuationIDs.contains(cueID))
        return refuse(std::nullopt);
    const Continuation* cue = findCue(cueID);
    if (!cue || !cue->payload.as<ContinuationPayload::Note>())
        return refuse(QStringLiteral("This note is no longer available."));
    // Trimming serves only this test. Text that passes is stored as `cleaned` returned it.
    if (text.trimmed().isEmpty())
        return refuse(QStringLiteral("Write something before saving this note."));
    queueCueUpdate({
        cueID,
        std::move(completion),
        QStringLiteral("Pinwell could not update this note."),
        [text](Continuation& cue) { cue.payload = ContinuationPayload::note(text); },
        [this](Continuation cue) { return m_followUps.rescheduleCueReminder(cue); },
    });
}

// Moves the return date only forward: a missing or earlier date becomes the current time, a later
// one is kept. Cues without a due reminder are left alone.
void CueOperations::stampDueReminderReturn(Continuation& cue) const
{
    const QDateTime current = now();
    if (!isDueReminder(cue, current))
        return;
    if (!cue.returnedAt || *cue.returnedAt < current)
        cue.returnedAt = current;
}

bool CueOperations::isReusableChecklist(const Continuation& cue)
{
    const auto* checklist = cue.payload.as<ContinuationPayload::Checklist>();
    return cue.completedAt && checklist && !checklist->items.isEmpty();
}

} // namespace pinwell
