// Recently Deleted (reload, restore, purge) and the backup snapshot, preview and restore.
#include "CueOperations.h"

#include "Pinwell/notch-model/CueFollowUps.h"

#include "Pinwell/languages/LanguageStore.h"

#include <algorithm>

namespace pinwell {

namespace {

using RecoverySnapshot = CueOperations::RecoverySnapshot;

// The stored cues and the live Recently Deleted entries at `now`.
QCoro::Task<StorageResult<RecoverySnapshot>>
readRecoverySnapshot(ContinuationRecoveryRepository& repository, QDateTime now)
{
    // The first read that fails ends the snapshot, so a caller never gets the cues without the
    // deleted entries.
    auto active = co_await repository.loadContinuations();
    if (active.isError())
        co_return platform::fail(std::move(active).error());
    auto reading = repository.recentlyDeleted(now);
    auto deleted = co_await std::move(reading);
    if (deleted.isError())
        co_return platform::fail(std::move(deleted).error());
    // The time travels with the data, so a later preview can judge the entries at the same moment
    // they were read for.
    co_return platform::ok(
        RecoverySnapshot{std::move(active).value(), std::move(deleted).value(), std::move(now)});
}

// Sets the archive's cues against the ids that are active and the ids in Recently Deleted, and
// wraps an archive error as a BackupFailure. It changes nothing itself.
platform::Result<CueBackupRestorePreview, BackupFailure>
restorePreview(const QList<Continuation>& archiveCues, const RecoverySnapshot& snapshot,
               const QDateTime& now)
{
    QSet<QUuid> activeIDs;
    for (const Continuation& cue : snapshot.active)
        activeIDs.insert(cue.id);
    QSet<QUuid> deletedIDs;
    for (const RecentlyDeletedCue& entry : snapshot.deleted)
        deletedIDs.insert(entry.id());
    auto preview = CueBackupArchive::restorePreview(archiveCues, activeIDs, deletedIDs, now);
    if (preview.isError())
        return platform::fail(BackupFailure(preview.error()));
    return platform::ok(std::move(preview).value());
}

// Works on its own copy, so the caller's list stays as it is until the result is published.
QList<RecentlyDeletedCue> withoutCue(QList<RecentlyDeletedCue> entries, const QUuid& cueID)
{
    entries.removeIf([&](const RecentlyDeletedCue& entry) { return entry.id() == cueID; });
    return entries;
}

} // namespace

QString BackupFailure::message() const
{
    // The call is qualified because this member function hides the free function of the same name.
    if (const auto* error = std::get_if<CueBackupError>(&value))
        return pinwell::message(*error);
    if (const auto* error = std::get_if<StorageError>(&value))
        return error->message();
    if (std::holds_alternative<RestoreRunning>(value))
        return QStringLiteral("A restore is already running. Your cues have not changed.");
    // What matches none of the cases above ends here, Stopped among them.
    return QStringLiteral("Pinwell stopped before this could finish.");
}

// Reports success also when there is no recovery repository and when the controller is gone.
// Callers therefore check their own QPointer before they trust the status or touch members.
QCoro::Task<StorageStatus> CueOperations::reloadRecentlyDeleted()
{
    const QPointer<CueOperations> self(this);
    ContinuationRecoveryRepository* recoverable = recovery();
    if (!recoverable)
        co_return platform::ok();
    auto reading = recoverable->recentlyDeleted(now());
    auto entries = co_await std::move(reading);
    if (!self)
        co_return platform::ok();
    // A failed read keeps the list shown so far.
    if (entries.isError())
        co_return platform::fail(std::move(entries).error());
    setRecentlyDeletedCues(entries.value());
    co_return platform::ok();
}

QCoro::Task<void> CueOperations::refreshRecentlyDeleted()
{
    const QPointer<CueOperations> self(this);
    const StorageStatus reloaded = co_await reloadRecentlyDeleted();
    if (!self)
        co_return;
    if (reloaded.isError())
        setOperationError(
            QStringLiteral("Recently Deleted could not be loaded. Your saved cues are unchanged."));
}

void CueOperations::restoreFromRecentlyDeleted(const QUuid& cueID)
{
    startRecoveryOperation(cueID, true);
}

void CueOperations::permanentlyDeleteRecentlyDeleted(const QUuid& cueID)
{
    startRecoveryOperation(cueID, false);
}

// Common start of restoring and purging. One such operation runs at a time, and a cue with other
// work pending is refused. Since `recovery()` is checked here, the two queued operations use it
// without checking again.
void CueOperations::startRecoveryOperation(const QUuid& cueID, bool restore)
{
    if (m_isCueRecoveryBusy || m_busyContinuationIDs.contains(cueID) || !recovery())
        return;
    // The flag and the busy mark are set before queueing, so a second request is refused even
    // while the first still waits in the chain. endRecoveryOperation takes both back.
    setIsCueRecoveryBusy(true);
    markBusy(cueID);
    enqueueMutation([this, cueID, restore] {
        return restore ? restoreDeletedCueOperation(cueID) : purgeDeletedCueOperation(cueID);
    });
}

// The shared end of both operations, to be called once on each path where the controller is alive;
// otherwise the recovery flag would stay set and block later requests. Without a failure text the
// current message is left alone.
void CueOperations::endRecoveryOperation(const QUuid& cueID, const std::optional<QString>& failure)
{
    if (failure)
        setOperationError(*failure);
    unmarkBusy(cueID);
    setIsCueRecoveryBusy(false);
}

// Reads the entry afresh, restores an adjusted copy through the repository, and changes the lists
// and the undo only after that has succeeded.
QCoro::Task<void> CueOperations::restoreDeletedCueOperation(QUuid cueID)
{
    const QPointer<CueOperations> self(this);
    const QString notRestored = QStringLiteral("The cue could not be restored. Nothing was "
                                               "overwritten.");
    ContinuationRecoveryRepository* recoverable = recovery();
    // One moment serves the read, the `returnedAt` mark and the restore, so the three cannot
    // disagree about time.
    const QDateTime at = now();
    auto reading = recoverable->recentlyDeleted(at);
    auto entries = co_await std::move(reading);
    if (!self)
        co_return;
    if (entries.isError())
        co_return endRecoveryOperation(cueID, notRestored);
    // Searched in the fresh read and not in `m_recentlyDeletedCues`, which may be out of date by
    // now.
    const auto found =
        std::find_if(entries.value().begin(), entries.value().end(),
                     [&](const RecentlyDeletedCue& entry) { return entry.id() == cueID; });
    if (found == entries.value().end()) {
        // The shown list still offered a cue that is gone, so the fresh entries replace it.
        setRecentlyDeletedCues(entries.value());
        co_return endRecoveryOperation(cueID,
                                       QStringLiteral("This deleted cue is no longer available."));
    }
    // A restored cue comes back with its reminder off and counts as just seen.
    Continuation replacement = found->cue;
    replacement.noteReminderAt = std::nullopt;
    replacement.reminderTimeZoneID = std::nullopt;
    replacement.snoozedUntil = std::nullopt;
    replacement.returnedAt = at;
    auto restoring = recoverable->restoreDeleted(cueID, replacement, at);
    auto restored = co_await std::move(restoring);
    if (!self)
        co_return;
    if (restored.isError())
        co_return endRecoveryOperation(cueID, notRestored);
    // Filters the list as it is after the waits, so changes made to it meanwhile are kept.
    setRecentlyDeletedCues(withoutCue(m_recentlyDeletedCues, cueID));
    // Registers the cue the repository returned, not the copy that was sent to it.
    registerRestoredCue(restored.value());
    m_followUps.pendingCuesChanged();
    // The cue is listed again, so an undo that would bring it back has no use any more.
    dropUndoOf(cueID);
    setOperationError(std::nullopt);
    endRecoveryOperation(cueID, std::nullopt);
}

QCoro::Task<void> CueOperations::purgeDeletedCueOperation(QUuid cueID)
{
    const QPointer<CueOperations> self(this);
    auto purging = recovery()->purgeDeleted(cueID, now());
    const StorageStatus purged = co_await std::move(purging);
    if (!self)
        co_return;
    if (purged.isError())
        co_return endRecoveryOperation(cueID, QStringLiteral("The cue could not be permanently "
                                                             "deleted. It is still in Recently "
                                                             "Deleted."));
    setRecentlyDeletedCues(withoutCue(m_recentlyDeletedCues, cueID));
    // After the purge, undo must not go on offering this cue.
    dropUndoOf(cueID);
    setOperationError(std::nullopt);
    endRecoveryOperation(cueID, std::nullopt);
}

void CueOperations::dropUndoOf(const QUuid& cueID)
{
    // Only the undo of this very cue is dropped. If cue A can be undone and cue B is purged, A
    // keeps its undo and its feedback.
    if (!m_deletedCueUndo || m_deletedCueUndo->cue.id != cueID)
        return;
    m_deletedCueUndo = std::nullopt;
    setCanUndoCueDeletion(false);
    hideDeletionFeedback();
}

// Puts the cue back in its newest-first place and clears notifications from before its deletion.
// Callers announce `pendingCuesChanged` themselves, so a batch does so once and not per cue.
void CueOperations::registerRestoredCue(const Continuation& cue)
{
    upsertContinuation(cue);
    m_followUps.cuePresent(cue.id);
    m_notificationService.removeNotifications(cue.id);
    m_notificationService.cancelNoteReminder(cue.id);
}

QCoro::Task<void> CueOperations::waitForQueuedMutations()
{
    // Waits for the last operation queued at this moment; work added during the wait is not
    // covered. An empty chain returns at once. Queued operations must not await this, as they
    // would be waiting for themselves.
    if (const auto tail = m_mutationChain.tail())
        co_await tail->finished();
}

// Reads the repository only after the queued changes have been carried out, so a backup or preview
// includes edits the user has just made.
QCoro::Task<platform::Result<CueOperations::RecoverySnapshot, BackupFailure>>
CueOperations::settledRecoverySnapshot()
{
    const QPointer<CueOperations> self(this);
    co_await waitForQueuedMutations();
    // The wait can outlast the controller, and `recovery()` and `now()` below need it alive.
    if (!self)
        co_return platform::fail(BackupFailure(BackupFailure::Stopped{}));
    ContinuationRecoveryRepository* recoverable = recovery();
    if (!recoverable)
        co_return platform::fail(BackupFailure(CueBackupError::invalidArchive));
    auto reading = readRecoverySnapshot(*recoverable, now());
    auto snapshot = co_await std::move(reading);
    if (!self)
        co_return platform::fail(BackupFailure(BackupFailure::Stopped{}));
    if (snapshot.isError())
        co_return platform::fail(BackupFailure(std::move(snapshot).error()));
    co_return platform::ok(std::move(snapshot).value());
}

QCoro::Task<platform::Result<QList<Continuation>, BackupFailure>>
CueOperations::loadBackupSnapshot()
{
    auto reading = settledRecoverySnapshot();
    auto snapshot = co_await std::move(reading);
    if (snapshot.isError())
        co_return platform::fail(std::move(snapshot).error());
    // Only the active cues go into a backup; the Recently Deleted entries read with them are left
    // out.
    co_return platform::ok(std::move(snapshot).value().active);
}

// Only computes what a restore would do and writes nothing. restoreBackupOperation works out its
// own preview later, so changes made in between are taken into account.
QCoro::Task<platform::Result<CueBackupRestorePreview, BackupFailure>>
CueOperations::prepareBackupRestore(QList<Continuation> archiveCues)
{
    auto reading = settledRecoverySnapshot();
    auto snapshot = co_await std::move(reading);
    if (snapshot.isError())
        co_return platform::fail(std::move(snapshot).error());
    // Uses the snapshot's own time, not a later one, to match the entries it holds.
    co_return restorePreview(archiveCues, snapshot.value(), snapshot.value().at);
}

// Refuses early when a recovery is running, no recovery repository exists or the archive does not
// pass its check, then queues the work and waits for its outcome.
QCoro::Task<platform::Result<CueBackupRestoreResult, BackupFailure>>
CueOperations::restoreBackup(QList<Continuation> archiveCues)
{
    const QPointer<CueOperations> self(this);
    if (m_isCueRecoveryBusy)
        co_return platform::fail(BackupFailure(BackupFailure::RestoreRunning{}));
    if (!recovery())
        co_return platform::fail(BackupFailure(CueBackupError::invalidArchive));
    // Checked before the flag is set and anything is queued, so a bad archive needs no cleaning
    // up.
    const auto checked = CueBackupArchive::sanitizedCues(archiveCues);
    if (checked.isError())
        co_return platform::fail(BackupFailure(checked.error()));
    // Set before the first wait, so another backup restore or a single restore or purge is refused
    // until this one has ended.
    setIsCueRecoveryBusy(true);
    // The chain's operations return nothing, so the outcome comes back through this shared slot.
    // Both sides own it, and it lasts until the later of them ends.
    auto outcome = std::make_shared<std::optional<BackupRestoreOutcome>>();
    const ChainTicket ticket = enqueueMutation(
        [this, archiveCues, outcome] { return restoreBackupOperation(archiveCues, outcome); });
    co_await ticket.finished();
    if (!self)
        co_return platform::fail(BackupFailure(BackupFailure::Stopped{}));
    // Cleared before the outcome is looked at, so a failed restore releases the flag as well.
    setIsCueRecoveryBusy(false);
    // The restore leaves no outcome only when it found this object gone.
    if (!*outcome)
        co_return platform::fail(BackupFailure(BackupFailure::Stopped{}));
    co_return std::move(**outcome);
}

// The queued part of restoreBackup. Each path writes `outcome` once, except when the controller is
// gone, which restoreBackup then reports as Stopped.
QCoro::Task<void>
CueOperations::restoreBackupOperation(QList<Continuation> archiveCues,
                                      std::shared_ptr<std::optional<BackupRestoreOutcome>> outcome)
{
    const QPointer<CueOperations> self(this);
    const QDateTime at = now();
    auto reading = readRecoverySnapshot(*recovery(), at);
    auto snapshot = co_await std::move(reading);
    if (!self)
        co_return;
    if (snapshot.isError()) {
        outcome->emplace(platform::fail(BackupFailure(std::move(snapshot).error())));
        co_return;
    }
    // Worked out from a snapshot read in the chain, after all work queued earlier, and not from
    // the preview the user saw.
    auto preview = restorePreview(archiveCues, snapshot.value(), at);
    if (preview.isError()) {
        outcome->emplace(platform::fail(std::move(preview).error()));
        co_return;
    }
    // Only the candidates of the preview are sent to the repository, not the whole archive.
    auto restoring = recovery()->restoreDeletedCues(preview.value().candidates, at);
    auto appended = co_await std::move(restoring);
    if (!self)
        co_return;
    if (appended.isError()) {
        outcome->emplace(platform::fail(BackupFailure(std::move(appended).error())));
        co_return;
    }
    // Goes by the cues the repository reports back, so only those that were really added appear in
    // the list.
    for (const Continuation& cue : appended.value())
        registerRestoredCue(cue);
    m_followUps.pendingCuesChanged();
    setRecentlyDeletedCues(snapshot.value().deleted);
    setOperationError(std::nullopt);
    const int restored = int(appended.value().size());
    // The second number is what was left out: an archive of 10 cues with 7 added gives 7 and 3.
    outcome->emplace(
        platform::ok(CueBackupRestoreResult{restored, int(archiveCues.size()) - restored}));
}

} // namespace pinwell
