// Deleting one cue (into Recently Deleted when the repository keeps deleted cues) and deleting
// everything the program keeps about cues.
#include "NotchViewModel.h"

#include "Pinwell/notch-model/CueOrders.h"
#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

// The repository goes first, and the lists, notifications and previews follow once it has
// succeeded, so a failed deletion leaves the cue visible. The ends that follow an answer from the
// repository clear the busy mark, unless the model itself is gone.
QCoro::Task<void> NotchViewModel::deleteCue(QUuid cueID)
{
    const QPointer<NotchViewModel> self(this);
    const Continuation* listed = findCue(cueID);
    // The cue and its preview are copied before the first wait. The pointer from findCue may not
    // outlive a change to the list, and undo needs both after they have been removed.
    const std::optional<Continuation> removed =
        listed ? std::optional<Continuation>(*listed) : std::nullopt;
    const std::optional<LinkPreviewSnapshot> removedPreview =
        m_linkPreviews.contains(cueID) ? std::optional(m_linkPreviews.value(cueID)) : std::nullopt;

    if (ContinuationRecoveryRepository* recoverable = recovery()) {
        const QDateTime at = now();
        auto moving = recoverable->moveToRecentlyDeleted(cueID, at);
        auto moved = co_await std::move(moving);
        // After each wait the model may be gone, so this check has to come before any member is
        // used.
        if (!self)
            co_return;
        if (moved.isError()) {
            setOperationError(QStringLiteral("Pinwell could not delete this cue. It is still "
                                             "saved. ") +
                              moved.error().message());
            unmarkBusy(cueID);
            co_return;
        }
        QList<RecentlyDeletedCue> entries;
        // The list is rebuilt without an older entry for this cue and without entries whose
        // retention has run out, so the new entry is the only one with its id. An entry that
        // expires exactly now is dropped too.
        for (const RecentlyDeletedCue& entry : std::as_const(m_recentlyDeletedCues))
            if (entry.id() != cueID &&
                entry.deletedAt.addSecs(RecentlyDeletedCue::retentionSeconds) > now())
                entries.append(entry);
        entries.append(std::move(moved).value());
        cue_orders::sortRecentlyDeleted(entries);
        setRecentlyDeletedCues(entries);
    } else {
        const StorageStatus deleted = co_await m_repository.deleteContinuation(cueID);
        if (!self)
            co_return;
        if (deleted.isError()) {
            setOperationError(QStringLiteral("Pinwell could not delete this cue. It is still "
                                             "saved. ") +
                              deleted.error().message());
            unmarkBusy(cueID);
            co_return;
        }
    }

    // A cue that wasn't in the list can still be deleted from storage, but there is no copy to
    // restore, so an earlier undo stays as it was.
    if (removed) {
        m_deletedCueUndo = DeletedCueUndo{*removed, removedPreview};
        setCanUndoCueDeletion(true);
    }
    // An older error is cleared here, before the preview is removed, so that a preview failure
    // below remains visible.
    setOperationError(std::nullopt);
    m_notificationService.removeNotifications(cueID);
    m_notificationService.cancelNoteReminder(cueID);
    QList<Continuation> remaining = m_continuations;
    remaining.removeIf([&](const Continuation& cue) { return cue.id == cueID; });
    setContinuations(remaining);
    m_deletionAnimationRevision = QUuid::createUuid();
    emit deletionAnimationRevisionChanged();
    forgetLinkPreviewState(cueID);
    // The map is copied, changed and set as a whole, so the change goes through setLinkPreviews.
    SnapshotMap previews = m_linkPreviews;
    previews.remove(cueID);
    setLinkPreviews(previews);
    if (m_previewStore) {
        const auto removedSnapshot = co_await m_previewStore->removeSnapshot(cueID);
        if (!self)
            co_return;
        // The cue is already deleted at this point, so a preview that can't be removed is reported
        // and the remaining steps still run.
        if (removedSnapshot.isError())
            setOperationError(QStringLiteral("The cue was deleted, but its saved preview could "
                                             "not be removed. Try deleting saved data again."));
    }
    m_returnVisits.forgetVisits({cueID});
    scheduleSnoozeWake();
    forgetPresentedCue(cueID);
    if (removed)
        showDeletionFeedback(deletionFeedbackSeconds);
    unmarkBusy(cueID);
}

// Nothing in memory is touched until the repository has removed everything; on an error the method
// ends with the lists intact.
QCoro::Task<void> NotchViewModel::deleteAllCueData()
{
    const QPointer<NotchViewModel> self(this);
    // This copy keeps the ids that are needed to withdraw notifications, even if the list changes
    // during the wait.
    const QList<Continuation> cuesBefore = m_continuations;
    const StorageStatus removed = co_await m_repository.removeAll();
    if (!self)
        co_return;
    if (removed.isError()) {
        setOperationError(QStringLiteral("Pinwell could not delete its saved data. Nothing was "
                                         "removed. ") +
                          removed.error().message());
        co_return;
    }
    setRecentlyDeletedCues({});
    setOperationError(std::nullopt);
    auto forgetting = forgetAllNotifications(cuesBefore);
    co_await std::move(forgetting);
    if (!self)
        co_return;
    setContinuations({});
    // The undo copy holds a full cue and its preview, so it has to go as well, or a deleted cue
    // could be brought back.
    m_deletedCueUndo = std::nullopt;
    setCanUndoCueDeletion(false);
    hideDeletionFeedback();
    cancelLinkPreviewFetches();
    setLinkPreviews({});
    if (m_previewStore) {
        const auto cleared = co_await m_previewStore->removeAll();
        if (!self)
            co_return;
        // A failure here is reported without stopping, so visits, timers and learnt phrases are
        // still cleared.
        if (cleared.isError())
            setOperationError(QStringLiteral("Cues were deleted, but saved previews could not be "
                                             "removed. Try deleting saved data again."));
    }
    // The keys are copied into a set of their own, so forgetVisits doesn't walk the map it is
    // removing from.
    m_returnVisits.forgetVisits(
        QSet<QUuid>(m_returnVisits.visits().keyBegin(), m_returnVisits.visits().keyEnd()));
    setPresentedCueIDs({});
    m_snoozeWakeTask.cancel();
    setReminder(std::nullopt);
    setContextMatch(ContextMatch::noMatch());
    // What else the program kept about past cues goes too: a failed save that Retry would write
    // again, the phrases learnt from saved notes and the reminders that already peeked.
    setFailedSave(std::nullopt);
    m_preferences.setLocalCompletionHistory(std::nullopt);
    m_timedPeekKeys.clear();
    dismiss();
}

// A reconciling service forgets all reminders by itself and the list goes unused. Otherwise both
// kinds of notification are withdrawn cue by cue, which is why the caller passes the cues from
// before the deletion.
QCoro::Task<void> NotchViewModel::forgetAllNotifications(QList<Continuation> cues)
{
    const QPointer<NotchViewModel> self(this);
    if (ReminderReconciling* service = reconciling()) {
        co_await service->forgetAllReminders();
        co_return;
    }
    for (const Continuation& cue : std::as_const(cues)) {
        m_notificationService.removeNotifications(cue.id);
        m_notificationService.cancelNoteReminder(cue.id);
    }
}

} // namespace pinwell
