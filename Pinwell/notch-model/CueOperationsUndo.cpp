// Undo of the last deletion, and the countdown of the bar that offers it.
#include "CueOperations.h"

#include "Pinwell/notch-model/CueFollowUps.h"

#include <algorithm>

namespace pinwell {

// Does nothing when no deletion is remembered or when another operation already holds that cue.
// The remembered deletion is copied into the queued task, so the restore works on the record as it
// stood at the request, whatever happens to `m_deletedCueUndo` while earlier mutations run.
void CueOperations::undoLastDeletion()
{
    if (!m_deletedCueUndo || m_busyContinuationIDs.contains(m_deletedCueUndo->cue.id))
        return;
    const QUuid cueID = m_deletedCueUndo->cue.id;
    markBusy(cueID);
    setOperationError(std::nullopt);
    enqueueMutation([this, cueID, remembered = *m_deletedCueUndo] {
        return runUndoRestore(cueID, remembered);
    });
}

// Puts the cue back in the store first and touches the visible state only afterwards.
// `m_deletedCueUndo` is cleared only once the store has given back a cue with the expected id, so
// each refusal or storage error before that leaves the deletion available for another Undo.
QCoro::Task<void> CueOperations::runUndoRestore(QUuid cueID, DeletedCueUndo remembered)
{
    const QPointer<CueOperations> self(this);
    // Checked again because mutations queued earlier may have used up the remembered deletion or
    // replaced it with a newer one.
    if (!m_deletedCueUndo || m_deletedCueUndo->cue.id != cueID) {
        unmarkBusy(cueID);
        co_return;
    }
    if (findCue(cueID)) {
        setOperationError(QStringLiteral("This cue already exists. Nothing was overwritten."));
        unmarkBusy(cueID);
        co_return;
    }
    Continuation cue = remembered.cue;
    // A reminder that fell due while the cue was deleted counts as returned to now: due at 09:00
    // and restored at 10:00, it gets a return date of 10:00 and is not announced as missed.
    stampDueReminderReturn(cue);

    std::optional<Continuation> restored;
    bool failed = false;
    ContinuationRecoveryRepository* recoverable = recovery();
    // A cue still in the recently deleted list is restored from there, which also takes it off
    // that list. Without a recovery repository or a list entry, the remembered copy is saved like
    // a new cue.
    const bool listedAsDeleted =
        std::any_of(m_recentlyDeletedCues.begin(), m_recentlyDeletedCues.end(),
                    [&](const RecentlyDeletedCue& entry) { return entry.id() == cueID; });
    if (recoverable && listedAsDeleted) {
        auto restoring = recoverable->restoreDeleted(cueID, cue, now());
        auto answer = co_await std::move(restoring);
        // The object may have been destroyed during the wait. No member may be touched before this
        // check, and the same holds after each later `co_await`.
        if (!self)
            co_return;
        failed = answer.isError();
        if (!failed) {
            restored = std::move(answer).value();
            QList<RecentlyDeletedCue> entries = m_recentlyDeletedCues;
            entries.removeIf([&](const RecentlyDeletedCue& entry) { return entry.id() == cueID; });
            setRecentlyDeletedCues(entries);
        }
    } else {
        auto saving = m_repository.save(cue);
        auto answer = co_await std::move(saving);
        if (!self)
            co_return;
        failed = answer.isError();
        // Any outcome other than `inserted` leaves `restored` empty, which ends in the "matching
        // cue" message below rather than in a storage error.
        if (!failed && answer.value().kind == SaveOutcome::Kind::inserted)
            restored = answer.value().cue;
    }
    if (failed) {
        setOperationError(
            QStringLiteral("Pinwell could not restore this cue. You can try Undo again."));
        unmarkBusy(cueID);
        co_return;
    }
    if (!restored || restored->id != cueID) {
        setOperationError(
            QStringLiteral("A matching cue already exists. The deleted cue is kept for Undo."));
        unmarkBusy(cueID);
        co_return;
    }

    // From here on the cue is stored. A later failure, such as the preview not being saved, is
    // reported but does not bring Undo back.
    m_deletedCueUndo = std::nullopt;
    setCanUndoCueDeletion(false);
    hideDeletionFeedback();
    upsertContinuation(*restored);
    m_followUps.cuePresent(cueID);
    m_followUps.acknowledgeDueReminder(*restored);
    if (remembered.preview) {
        m_followUps.linkPreviewRestored(cueID, *remembered.preview);
        if (m_previewStore) {
            auto storing = m_previewStore->save(*remembered.preview);
            const auto stored = co_await std::move(storing);
            if (!self)
                co_return;
            if (stored.isError())
                setOperationError(QStringLiteral(
                    "The cue was restored, but its saved preview could not be restored."));
        }
    }
    auto rescheduling = m_followUps.rescheduleCueReminder(*restored);
    co_await std::move(rescheduling);
    if (!self)
        co_return;
    // Released last, so that no other operation that respects the busy mark starts on this cue
    // while its preview and reminder are still being put back.
    unmarkBusy(cueID);
}

double CueOperations::deletionCountdownNow() const
{
    return deletionCountdownTime(m_clock);
}

// Starts a fresh countdown, also when the bar is already showing. The first value is kept at
// `minimumDuration` or more, the second at zero or more, so a negative `seconds` cannot give a
// negative remaining time.
void CueOperations::showDeletionFeedback(double seconds)
{
    if (!m_canUndoCueDeletion)
        return;
    // Holds of an earlier bar must not pause a new one. While the bar stays visible its holds are
    // kept, and the new countdown then begins paused.
    if (!m_isDeletionFeedbackVisible)
        m_deletionFeedbackHolds.clear();
    const double t = deletionCountdownNow();
    DeletionCountdown countdown{std::max(seconds, DeletionCountdown::minimumDuration),
                                std::max(seconds, 0.0), t};
    if (!m_deletionFeedbackHolds.empty())
        countdown.pause(t);
    setDeletionFeedbackCountdown(countdown);
    setIsDeletionFeedbackVisible(true);
    scheduleDeletionFeedbackEnd();
}

// Replaces the pending timer with one for the time left. With 6 seconds remaining and a start 2
// seconds ago the delay is 4; a clock reading before the start counts as no time elapsed. The
// token ties the callback to this call, so a callback from an earlier schedule cannot hide the
// bar.
void CueOperations::scheduleDeletionFeedbackEnd()
{
    m_deletionFeedbackTask.cancel();
    const QUuid token = QUuid::createUuid();
    m_deletionFeedbackToken = token;
    const DeletionCountdown& countdown = m_deletionFeedbackCountdown;
    // A countdown without `startedAt` is not running, so the bar stays until a later call
    // schedules its end.
    if (!m_isDeletionFeedbackVisible || !countdown.startedAt)
        return;
    const double elapsed = deletionCountdownNow() - *countdown.startedAt;
    const double delay = std::max(countdown.remaining - std::max(elapsed, 0.0), 0.0);
    m_deletionFeedbackTask.schedule(DelayedAction::Seconds(delay), [this, token] {
        if (m_deletionFeedbackToken == token)
            hideDeletionFeedback();
    });
}

// Drops timer, token and holds together, so that nothing of this bar can act on the next one.
void CueOperations::hideDeletionFeedback()
{
    m_deletionFeedbackTask.cancel();
    m_deletionFeedbackToken = std::nullopt;
    m_deletionFeedbackHolds.clear();
    DeletionCountdown countdown = m_deletionFeedbackCountdown;
    countdown.remaining = 0;
    countdown.startedAt = std::nullopt;
    setDeletionFeedbackCountdown(countdown);
    setIsDeletionFeedbackVisible(false);
}

// Holds form a set: setting the same hold twice counts once, and the countdown resumes only when
// the last hold is released. The end is then scheduled anew from the changed countdown.
void CueOperations::setDeletionFeedbackHold(DeletionFeedbackHold hold, bool active)
{
    if (!m_isDeletionFeedbackVisible)
        return;
    if (active)
        m_deletionFeedbackHolds.insert(hold);
    else
        m_deletionFeedbackHolds.erase(hold);
    const double t = deletionCountdownNow();
    DeletionCountdown countdown = m_deletionFeedbackCountdown;
    if (!m_deletionFeedbackHolds.empty())
        countdown.pause(t);
    else
        countdown.resume(t);
    setDeletionFeedbackCountdown(countdown);
    scheduleDeletionFeedbackEnd();
}

} // namespace pinwell
