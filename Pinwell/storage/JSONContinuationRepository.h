#pragma once

#include "Pinwell/storage/ContinuationRepository.h"
#include "Pinwell/storage/ContinuationStore.h"
#include "Platform/Actor.h"

#include <QString>
#include <optional>

namespace pinwell::platform {
class Clock;
}

namespace pinwell {

// The program's cue repository: "continuations-v1.json" in the Application Support folder,
// worked on one call at a time on a worker thread of its own (see ContinuationStore for the
// rules of reading and writing). Results are delivered on the thread that created it.
class JSONContinuationRepository final : public ContinuationRecoveryRepository {
public:
    // The cue file at `filePath`, its times read from `clock`. Touches no file.
    JSONContinuationRepository(QString filePath, const platform::Clock& clock);
    ~JSONContinuationRepository() override;

    QString filePath() const { return m_store.filePath(); }

    QCoro::Task<StorageResult<QList<Continuation>>> loadContinuations() override;
    // How many cues the file's reading gave identities of their own (ContinuationStore).
    QCoro::Task<int> renewedIdentities();
    QCoro::Task<StorageResult<SaveOutcome>> save(Continuation cue) override;
    // One write of the cue file for all of them.
    QCoro::Task<QList<StorageResult<SaveOutcome>>> saveAll(QList<Continuation> cues) override;
    QCoro::Task<StorageStatus> update(Continuation cue) override;
    QCoro::Task<StorageStatus> updateAll(QList<Continuation> cues) override;
    QCoro::Task<StorageStatus> deleteContinuation(QUuid id) override;
    QCoro::Task<StorageStatus> removeAll() override;

    QCoro::Task<StorageResult<QList<RecentlyDeletedCue>>> recentlyDeleted(QDateTime now) override;
    QCoro::Task<StorageResult<RecentlyDeletedCue>> moveToRecentlyDeleted(QUuid id,
                                                                         QDateTime now) override;
    QCoro::Task<StorageResult<QList<RecentlyDeletedCue>>>
    moveAllToRecentlyDeleted(QList<QUuid> ids, QDateTime now) override;
    QCoro::Task<StorageResult<Continuation>> restoreDeleted(QUuid id, Continuation cue,
                                                            QDateTime now) override;
    QCoro::Task<StorageStatus> purgeDeleted(QUuid id, QDateTime now) override;
    QCoro::Task<StorageResult<QList<Continuation>>> restoreDeletedCues(QList<Continuation> cues,
                                                                       QDateTime now) override;

private:
    // Declared before the actor so that it outlives the calls the actor finishes on its way out.
    ContinuationStore m_store;
    platform::Actor m_actor;
};

} // namespace pinwell
