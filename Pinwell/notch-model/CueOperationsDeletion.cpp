// Deleting cues (into Recently Deleted when the repository keeps deleted cues) and deleting
// everything the program keeps about cues.
#include "CueOperations.h"

#include "Pinwell/notch-model/CueFollowUps.h"

#include "Pinwell/notch-model/CueOrders.h"
#include "Pinwell/services/ReminderReconciling.h"

namespace pinwell {

// Takes the same path as a batch; the list of one also selects the singular failure text below.
QCoro::Task<void> CueOperations::deleteCue(QUuid cueID)
{
    QList<QUuid> ids;
    ids.append(cueID);
    co_await deleteCues(std::move(ids));
}

// Removes the cues from the repository first and changes the listed state only for those that
// really went. With a recovery repository they move in one call; otherwise they are deleted one by
// one. Every id asked for loses one busy mark at the end, also on failure.
QCoro::Task<void> CueOperations::deleteCues(QList<QUuid> cueIDs)
{
    const QPointer<CueOperations> self(this);
    // Gathered before the first wait, while the cues and their link previews are still at hand for
    // undo. An id that is not listed is skipped here but still goes to the repository.
    QList<DeletedCueUndo> listed;
    for (const QUuid& id : std::as_const(cueIDs))
        if (const Continuation* cue = findCue(id))
            listed.append(DeletedCueUndo{*cue, m_followUps.linkPreviewOf(id)});
    const QString failure =
        cueIDs.size() == 1
            ? QStringLiteral("Pinwell could not delete this cue. It is still saved. {0}")
            : QStringLiteral("Pinwell could not delete these cues. They are still saved. {0}");

    QSet<QUuid> gone;
    std::optional<LocalizedMessage> error;
    if (ContinuationRecoveryRepository* recoverable = recovery()) {
        auto moving = recoverable->moveAllToRecentlyDeleted(cueIDs, now());
        auto moved = co_await std::move(moving);
        if (!self)
            co_return;
        // A failed move leaves the cue list, the undo and Recently Deleted as they were; only the
        // message and the busy marks change.
        if (moved.isError()) {
            setOperationError(withDescription(failure, moved.error().message()));
            for (const QUuid& id : std::as_const(cueIDs))
                unmarkBusy(id);
            co_return;
        }
        const QList<RecentlyDeletedCue> added = std::move(moved).value();
        // Filled from what the repository reports as moved, not from the ids asked for.
        for (const RecentlyDeletedCue& entry : added)
            gone.insert(entry.id());
        QList<RecentlyDeletedCue> entries;
        // Drops the older entry of a cue that was just deleted again, so no id appears twice, and
        // entries whose retention has run out. An entry that expires exactly now is dropped too.
        for (const RecentlyDeletedCue& entry : std::as_const(m_recentlyDeletedCues))
            if (!gone.contains(entry.id()) &&
                entry.deletedAt.addSecs(RecentlyDeletedCue::retentionSeconds) > now())
                entries.append(entry);
        entries += added;
        // Newest first. The sort is stable and the new entries were appended, so on equal times
        // the older entries stay in front.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const RecentlyDeletedCue& a, const RecentlyDeletedCue& b) {
                             return a.deletedAt > b.deletedAt;
                         });
        setRecentlyDeletedCues(entries);
    } else {
        for (const QUuid& id : std::as_const(cueIDs)) {
            const StorageStatus deleted = co_await m_repository.deleteContinuation(id);
            if (!self)
                co_return;
            if (deleted.isError()) {
                error = withDescription(failure, deleted.error().message());
                // Stops at the first failure. With three ids and an error on the second, `gone`
                // holds only the first, the third is never tried, and finishDeletion still removes
                // the first from the list.
                break;
            }
            gone.insert(id);
        }
    }
    // Runs before the previews are removed, so the list does not wait for the preview store.
    finishDeletion(listed, gone, error);
    if (m_previewStore) {
        for (const QUuid& id : std::as_const(gone)) {
            const auto removedSnapshot = co_await m_previewStore->removeSnapshot(id);
            if (!self)
                co_return;
            // The cue is already gone at this point, so a failure here is only reported, and the
            // loop goes on with the next snapshot.
            if (removedSnapshot.isError())
                setOperationError(QStringLiteral("The cue was deleted, but its saved preview "
                                                 "could not be removed. Try deleting saved data "
                                                 "again."));
        }
    }
    for (const QUuid& id : std::as_const(cueIDs))
        unmarkBusy(id);
}

// The controller's state after `gone` left the repository; `listed` are the cues as they were
// listed before, in the order asked. Undo brings back the last one, as after deleting them one
// at a time.
void CueOperations::finishDeletion(const QList<DeletedCueUndo>& listed, const QSet<QUuid>& gone,
                                   const std::optional<LocalizedMessage>& error)
{
    bool anyListed = false;
    for (const DeletedCueUndo& undo : listed) {
        if (!gone.contains(undo.cue.id))
            continue;
        m_deletedCueUndo = undo;
        anyListed = true;
    }
    // Only a cue that was both listed and removed can be undone; otherwise an earlier undo stays
    // as it is.
    if (anyListed)
        setCanUndoCueDeletion(true);
    // With no error this clears the message left by an earlier operation.
    setOperationError(error);
    if (gone.isEmpty())
        return;
    QList<Continuation> remaining = m_continuations;
    remaining.removeIf([&](const Continuation& cue) { return gone.contains(cue.id); });
    for (const QUuid& id : gone) {
        m_notificationService.removeNotifications(id);
        m_notificationService.cancelNoteReminder(id);
    }
    setContinuations(remaining);
    // A fresh id makes the value differ after every deletion, so each one is announced as a
    // change.
    m_deletionAnimationRevision = QUuid::createUuid();
    emit deletionAnimationRevisionChanged();
    m_followUps.cuesDeleted(gone);
    m_followUps.forgetVisits(gone);
    m_followUps.cueTimesChanged();
    for (const QUuid& id : gone)
        m_followUps.cueLeftWoken(id);
    if (anyListed)
        showDeletionFeedback(deletionFeedbackSeconds);
}

// The repository is emptied first; if that fails, the state in memory stays untouched and only the
// message is set.
QCoro::Task<void> CueOperations::deleteAllCueData()
{
    const QPointer<CueOperations> self(this);
    // Kept from before the wait, because the ids are needed to cancel notifications one by one.
    const QList<Continuation> cuesBefore = m_continuations;
    const StorageStatus removed = co_await m_repository.removeAll();
    if (!self)
        co_return;
    if (removed.isError()) {
        setOperationError(withDescription(QStringLiteral("Pinwell could not delete its saved "
                                                         "data. Nothing was removed. {0}"),
                                          removed.error().message()));
        co_return;
    }
    setRecentlyDeletedCues({});
    setOperationError(std::nullopt);
    auto forgetting = forgetAllNotifications(cuesBefore);
    co_await std::move(forgetting);
    if (!self)
        co_return;
    setContinuations({});
    // An undo kept here could bring back a cue after everything was deleted.
    m_deletedCueUndo = std::nullopt;
    setCanUndoCueDeletion(false);
    hideDeletionFeedback();
    m_followUps.linkPreviewsCleared();
    if (m_previewStore) {
        const auto cleared = co_await m_previewStore->removeAll();
        if (!self)
            co_return;
        if (cleared.isError())
            setOperationError(QStringLiteral("Cues were deleted, but saved previews could not be "
                                             "removed. Try deleting saved data again."));
    }
    // Also reached when the previews could not be removed, since the cues themselves are gone.
    m_followUps.allCueDataDeleted();
}

// Takes the list by value, so the coroutine owns it for as long as it runs.
QCoro::Task<void> CueOperations::forgetAllNotifications(QList<Continuation> cues)
{
    const QPointer<CueOperations> self(this);
    // A service that can reconcile reminders forgets them all in one call, without needing the
    // list of cues.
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
