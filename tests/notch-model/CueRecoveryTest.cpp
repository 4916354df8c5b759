// Recently Deleted, and backups: snapshot, preview and restore.
#include "CueTestModel.h"
#include "Pinwell/languages/LanguageStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using Call = FlakyRepository::Call;

namespace {

// Keeps the order in which the model lists the entries, so comparisons with more than one id would
// be order-sensitive.
QList<QUuid> deletedIDs(const NotchViewModel& model)
{
    QList<QUuid> ids;
    for (const RecentlyDeletedCue& entry : model.cues().recentlyDeletedCues())
        ids.append(entry.id());
    return ids;
}

} // namespace

TEST(RecentlyDeleted, aRestoredCueComesBackWithItsReminderOffAndCountsAsSeen)
{
    CueTestModel t(CueTestModel::Storage::recovering, CueTestModel::Alerts::plain);
    Continuation timed = note("Pay the rent", utc(2026, 1, 5, 7, 0));
    // The reminder, its time zone and the snooze are all filled in, so the checks for nullopt
    // below show that restoring cleared them.
    timed.noteReminderAt = utc(2026, 1, 6, 8, 0);
    timed.reminderTimeZoneID = QStringLiteral("Europe/Berlin");
    timed.snoozedUntil = utc(2026, 1, 6, 9, 0);
    t.seed(timed);
    t.deleteCue(timed.id);
    // Forgets the removals recorded up to the deletion, so the lists checked at the end hold only
    // what the restore asked for.
    t.scheduler.laterRemovals.clear();
    t.scheduler.reminderRemovals.clear();
    // Sets the restore time an hour apart from the deletion time. The later check of returnedAt
    // against now() would fail if the deletion time were used.
    t.advance(std::chrono::hours(1));

    t.model->cues().restoreFromRecentlyDeleted(timed.id);
    // Checked before drain(): both busy marks are set inside the call itself, not when the queued
    // work starts. That is what lets a second request be turned away at once.
    EXPECT_TRUE(t.model->cues().isCueRecoveryBusy());
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().contains(timed.id));
    t.drain();

    const Continuation* back = t.listed(timed.id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->noteReminderAt, std::nullopt);
    EXPECT_EQ(back->reminderTimeZoneID, std::nullopt);
    EXPECT_EQ(back->snoozedUntil, std::nullopt);
    EXPECT_EQ(back->returnedAt, t.now());
    EXPECT_EQ(t.repository.stored().size(), 1);
    EXPECT_TRUE(t.model->cues().recentlyDeletedCues().isEmpty());
    // Comparing whole lists also proves that the removal was asked for exactly once.
    EXPECT_EQ(t.scheduler.laterRemovals, QList<QUuid>{timed.id});
    EXPECT_EQ(t.scheduler.reminderRemovals, QList<QUuid>{timed.id});
    EXPECT_TRUE(t.model->waking().visits().visit(timed.id)->presented);
    // It was the cue Undo would bring back: the offer and the bar go.
    EXPECT_FALSE(t.model->cues().canUndoCueDeletion());
    EXPECT_FALSE(t.model->cues().isDeletionFeedbackVisible());
    EXPECT_FALSE(t.model->cues().isCueRecoveryBusy());
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().isEmpty());
}

TEST(RecentlyDeleted, oneRecoveryOperationRunsAtATime)
{
    CueTestModel t;
    const Continuation a = t.seed(note("a", utc(2026, 1, 5, 8, 0)));
    const Continuation b = t.seed(note("b", utc(2026, 1, 5, 8, 1)));
    t.deleteCue(a.id);
    t.deleteCue(b.id);
    t.model->cues().restoreFromRecentlyDeleted(a.id);
    // No drain() comes between the three calls, so the first still holds the recovery. The other
    // two are dropped and not queued: had the second run later, b would be listed again, and had
    // the purge run, the deleted list would be empty.
    t.model->cues().restoreFromRecentlyDeleted(b.id);
    t.model->cues().permanentlyDeleteRecentlyDeleted(b.id);
    t.drain();
    EXPECT_TRUE(t.listed(a.id));
    EXPECT_EQ(deletedIDs(*t.model), QList<QUuid>{b.id});
}

TEST(RecentlyDeleted, failuresAreReportedAndKeepTheEntry)
{
    struct Case {
        const char* name;
        // The repository call made to fail. A restore can fail at two points, reading the deleted
        // list or moving the entry back, and both give the user the same message.
        Call failing;
        bool restore;
        QString error;
    };
    const QList<Case> cases = {
        {"restore cannot read the list", Call::recentlyDeleted, true,
         looked("The cue could not be restored. Nothing was overwritten.")},
        {"restore refused", Call::restoreDeleted, true,
         looked("The cue could not be restored. Nothing was overwritten.")},
        {"purge refused", Call::purgeDeleted, false,
         looked("The cue could not be permanently deleted. It is still in Recently Deleted.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CueTestModel t;
        const Continuation cue = t.seed(note("a", utc(2026, 1, 5, 8, 0)));
        t.deleteCue(cue.id);
        // Armed after the deletion, so the entry is already in Recently Deleted when the recovery
        // fails.
        t.repository.failing.insert(c.failing);
        if (c.restore)
            t.model->cues().restoreFromRecentlyDeleted(cue.id);
        else
            t.model->cues().permanentlyDeleteRecentlyDeleted(cue.id);
        t.drain();
        EXPECT_EQ(shownError(t.model->cues()), c.error);
        EXPECT_EQ(deletedIDs(*t.model), QList<QUuid>{cue.id});
        EXPECT_EQ(t.listed(cue.id), nullptr);
        // The failure path has to release both marks. A recovery left marked as busy would make
        // the model ignore later requests, as the test above shows for a running one.
        EXPECT_FALSE(t.model->cues().isCueRecoveryBusy());
        EXPECT_TRUE(t.model->cues().busyContinuationIDs().isEmpty());
    }
}

TEST(RecentlyDeleted, anEntryGoneMeanwhileIsReportedAndTheListFollowsTheFile)
{
    CueTestModel t;
    const Continuation a = t.seed(note("a", utc(2026, 1, 5, 8, 0)));
    const Continuation b = t.seed(note("b", utc(2026, 1, 5, 8, 1)));
    t.deleteCue(a.id);
    t.deleteCue(b.id);
    // Going through `real` bypasses the model, whose list still names a when the restore is asked
    // for.
    auto purging = t.repository.real.purgeDeleted(a.id, t.now());
    ASSERT_TRUE(await(std::move(purging)).isOk());
    t.model->cues().restoreFromRecentlyDeleted(a.id);
    t.drain();
    EXPECT_EQ(shownError(t.model->cues()), looked("This deleted cue is no longer available."));
    // Unlike the failures above, a missing entry does change the list: a disappears and b stays,
    // matching what storage now holds.
    EXPECT_EQ(deletedIDs(*t.model), QList<QUuid>{b.id});
}

TEST(RecentlyDeleted, purgingRemovesTheEntryAndTheUndoOffer)
{
    CueTestModel t;
    const Continuation cue = t.seed(note("a", utc(2026, 1, 5, 8, 0)));
    t.deleteCue(cue.id);
    t.model->cues().permanentlyDeleteRecentlyDeleted(cue.id);
    t.drain();
    EXPECT_TRUE(t.model->cues().recentlyDeletedCues().isEmpty());
    // The purged cue was also the one Undo would bring back, so the offer has to go along with the
    // entry.
    EXPECT_FALSE(t.model->cues().canUndoCueDeletion());
    // Reads the storage behind the model, which proves that the entry is really gone and not just
    // hidden from the list.
    auto reading = t.repository.real.recentlyDeleted(t.now());
    EXPECT_TRUE(await(std::move(reading)).value().isEmpty());
}

TEST(RecentlyDeleted, reloadingFollowsTheFileAndReportsAFailure)
{
    CueTestModel t;
    const Continuation cue = t.seed(note("a", utc(2026, 1, 5, 8, 0)));
    // The cue is moved behind the model's back, so the entry can reach the model's list only
    // through the refresh.
    auto moving = t.repository.real.moveToRecentlyDeleted(cue.id, t.now());
    ASSERT_TRUE(await(std::move(moving)).isOk());
    await(t.model->cues().refreshRecentlyDeleted());
    EXPECT_EQ(deletedIDs(*t.model), QList<QUuid>{cue.id});

    t.repository.failing.insert(Call::recentlyDeleted);
    // Storage is now empty while the model still lists the cue. That makes the last check
    // meaningful: a refresh that got through would empty the list, and a failed one has to leave
    // it as it was.
    auto purging = t.repository.real.purgeDeleted(cue.id, t.now());
    ASSERT_TRUE(await(std::move(purging)).isOk());
    await(t.model->cues().refreshRecentlyDeleted());
    EXPECT_EQ(shownError(t.model->cues()),
              looked("Recently Deleted could not be loaded. Your saved cues are unchanged."));
    EXPECT_EQ(deletedIDs(*t.model), QList<QUuid>{cue.id});
}

TEST(RecentlyDeleted, aRepositoryWithoutRecentlyDeletedOffersNoRecovery)
{
    CueTestModel t(CueTestModel::Storage::plain);
    const Continuation cue = t.seed(note("a", utc(2026, 1, 5, 8, 0)));
    t.model->cues().restoreFromRecentlyDeleted(cue.id);
    // Checked without drain(): the request is turned down on the spot, leaving no busy mark that
    // nothing would clear.
    EXPECT_FALSE(t.model->cues().isCueRecoveryBusy());
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().isEmpty());
    // All three backup calls answer with this same failure when the repository has no Recently
    // Deleted.
    const BackupFailure refused(CueBackupError::invalidArchive);
    EXPECT_EQ(await(t.model->cues().loadBackupSnapshot()).error(), refused);
    EXPECT_EQ(await(t.model->cues().prepareBackupRestore({cue})).error(), refused);
    EXPECT_EQ(await(t.model->cues().restoreBackup({cue})).error(), refused);
}

TEST(Backups, aSnapshotWaitsForTheUpdatesQueuedBeforeIt)
{
    CueTestModel t;
    const Continuation cue = t.seed(note("a", utc(2026, 1, 5, 8, 0)));
    const Continuation gone = t.seed(note("b", utc(2026, 1, 5, 8, 1)));
    t.deleteCue(gone.id);
    // Only queued here, with no drain() before the snapshot is asked for. Finding completedAt set
    // in the result therefore shows that the snapshot ran after this update.
    t.model->cues().markDone(cue.id);
    const auto snapshot = await(t.model->cues().loadBackupSnapshot());
    ASSERT_TRUE(snapshot.isOk());
    // Two cues were seeded, but the deleted one is left out of the snapshot.
    ASSERT_EQ(snapshot.value().size(), 1);
    EXPECT_EQ(snapshot.value()[0].id, cue.id);
    EXPECT_TRUE(snapshot.value()[0].completedAt);
}

TEST(Backups, aRestoreAddsOnlyCuesThatAreNeitherSavedNorRecentlyDeleted)
{
    CueTestModel t;
    QList<Continuation> archive;
    for (int i = 0; i < 5; ++i)
        archive.append(note(QString("cue %1").arg(i), utc(2026, 1, 4, 8, i)));
    t.seed(archive[0]);
    t.seed(archive[1]);
    t.seed(archive[2]);
    // Of the five cues in the archive, 0 and 1 are now saved, 2 is recently deleted, and 3 and 4
    // are unknown. That gives 2 candidates and 3 skipped.
    t.deleteCue(archive[2].id);

    const auto preview = await(t.model->cues().prepareBackupRestore(archive));
    ASSERT_TRUE(preview.isOk());
    EXPECT_EQ(preview.value().candidates.size(), 2);
    EXPECT_EQ(preview.value().skippedCount, 3);

    const auto restored = await(t.model->cues().restoreBackup(archive));
    ASSERT_TRUE(restored.isOk());
    // The counts, added then skipped, equal the preview's, which also shows that preparing a
    // restore adds nothing by itself.
    EXPECT_EQ(restored.value(), (CueBackupRestoreResult{2, 3}));
    EXPECT_TRUE(t.listed(archive[3].id));
    EXPECT_TRUE(t.listed(archive[4].id));
    EXPECT_EQ(t.listed(archive[2].id), nullptr);
    EXPECT_TRUE(t.model->waking().visits().visit(archive[4].id)->presented);
    // The skipped cue keeps its place in Recently Deleted; a backup does not override a deletion.
    EXPECT_EQ(deletedIDs(*t.model), QList<QUuid>{archive[2].id});
    EXPECT_FALSE(t.model->cues().isCueRecoveryBusy());
}

TEST(Backups, aSecondRestoreIsRefusedAsAlreadyRunning)
{
    CueTestModel t;
    const QList<Continuation> archive{note("a", utc(2026, 1, 4, 8, 0))};
    // Holds the repository's calls back, so the first restore is still under way when the second
    // one arrives.
    t.repository.gate.hold();
    std::optional<platform::Result<CueBackupRestoreResult, BackupFailure>> first;
    // The captures live in the lambda object and not in the coroutine, so `running` must stay in
    // scope until the task has finished. A temporary lambda would leave the references dangling.
    auto running = [&]() -> QCoro::Task<void> {
        auto restoring = t.model->cues().restoreBackup(archive);
        first = co_await std::move(restoring);
    };
    // The task runs at once up to its first suspension, which is why the model is already busy on
    // the next line.
    auto firstTask = running();
    EXPECT_TRUE(t.model->cues().isCueRecoveryBusy());

    // This returns while the gate is still held, so the refusal does not depend on the repository
    // answering.
    const auto second = await(t.model->cues().restoreBackup(archive));
    ASSERT_TRUE(second.isError());
    EXPECT_EQ(second.error(), BackupFailure(BackupFailure::RestoreRunning{}));
    EXPECT_EQ(second.error().message(),
              QStringLiteral("A restore is already running. Your cues have not changed."));

    t.repository.gate.release();
    ASSERT_TRUE(spinUntil([&] { return first.has_value(); }));
    // One cue added and none skipped: the refused second call did not disturb the first.
    EXPECT_EQ(first->value(), (CueBackupRestoreResult{1, 0}));
    EXPECT_FALSE(t.model->cues().isCueRecoveryBusy());
}

TEST(Backups, workCutShortByTheModelClosingIsToldAsStoppedNotAsABadBackup)
{
    using Outcome = std::optional<BackupFailure>;
    const QList<Continuation> archive{note("a", utc(2026, 1, 4, 8, 0))};
    const struct {
        const char* what;
        std::function<QCoro::Task<Outcome>(CueOperations&)> start;
    } cases[] = {
        {"snapshot",
         [](CueOperations& cues) -> QCoro::Task<Outcome> {
             auto reading = cues.loadBackupSnapshot();
             auto result = co_await std::move(reading);
             co_return result.isError() ? Outcome(result.error()) : std::nullopt;
         }},
        {"preview",
         [&](CueOperations& cues) -> QCoro::Task<Outcome> {
             auto preparing = cues.prepareBackupRestore(archive);
             auto result = co_await std::move(preparing);
             co_return result.isError() ? Outcome(result.error()) : std::nullopt;
         }},
        {"restore",
         [&](CueOperations& cues) -> QCoro::Task<Outcome> {
             auto restoring = cues.restoreBackup(archive);
             auto result = co_await std::move(restoring);
             co_return result.isError() ? Outcome(result.error()) : std::nullopt;
         }},
    };
    for (const auto& c : cases) {
        CueTestModel t;
        t.repository.gate.hold();
        // Two layers of optional: the outer one is filled when the call has ended, the inner one
        // when it ended in a failure. An outer value with an empty inner one means success.
        std::optional<Outcome> outcome;
        auto running = [&]() -> QCoro::Task<void> {
            auto started = c.start(t.model->cues());
            outcome = co_await std::move(started);
        };
        auto task = running();
        // Waits until the call is held up in the repository. Closing the model earlier could miss
        // the case meant here, work interrupted halfway.
        ASSERT_TRUE(spinUntil([&] { return t.repository.gate.waitingCount() > 0; })) << c.what;
        // The model goes first and the gate opens afterwards, so the repository's answer arrives
        // when nobody is there to use it. The caller's coroutine must still resume and get a
        // result.
        t.model.reset();
        t.repository.gate.release();
        ASSERT_TRUE(spinUntil([&] { return outcome.has_value(); })) << c.what;
        ASSERT_TRUE(outcome->has_value()) << c.what;
        // A closed model has its own failure, distinct from the invalidArchive that a repository
        // without Recently Deleted gives.
        EXPECT_EQ(**outcome, BackupFailure(BackupFailure::Stopped{})) << c.what;
        EXPECT_EQ((*outcome)->message(),
                  QStringLiteral("Pinwell stopped before this could finish."))
            << c.what;
    }
}

TEST(Backups, aRestoreWhoseBodyFailsReportsTheStorageError)
{
    CueTestModel t;
    // The batch call used by a backup restore, separate from the restoreDeleted call that brings
    // back a single entry.
    t.repository.failing.insert(Call::restoreDeletedCues);
    const auto restored = await(t.model->cues().restoreBackup({note("a", utc(2026, 1, 4, 8, 0))}));
    ASSERT_TRUE(restored.isError());
    // The failure is a variant. Holding a StorageError means that the storage's own error is
    // passed on and not replaced by a backup error.
    ASSERT_TRUE(std::holds_alternative<StorageError>(restored.error().value));
    EXPECT_FALSE(t.model->cues().isCueRecoveryBusy());
    EXPECT_TRUE(t.model->cues().continuations().isEmpty());
}
