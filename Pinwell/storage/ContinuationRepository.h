#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/storage/RecentlyDeletedCue.h"
#include "Pinwell/storage/RepositoryError.h"
#include "Pinwell/storage/SaveOutcome.h"

#include <QDateTime>
#include <QList>
#include <QUuid>
#include <qcoro/qcorotask.h>

namespace pinwell {

// Where cues are kept. Every operation is asynchronous; implementations run them one at a
// time, in the order they were called.
class ContinuationRepository {
public:
    virtual ~ContinuationRepository() = default;

    // Every stored cue, in stored order.
    virtual QCoro::Task<StorageResult<QList<Continuation>>> loadContinuations() = 0;
    // Stores a new cue, or answers the stored cue it duplicates and stores nothing.
    virtual QCoro::Task<StorageResult<SaveOutcome>> save(Continuation cue) = 0;
    // Stores each new cue of `cues` as save does, in one change of the store: a cue that
    // duplicates a stored one (or one before it in `cues`) stores nothing, and when the change
    // fails none of them is stored. One answer for each cue, in order. This default saves them
    // one at a time.
    virtual QCoro::Task<QList<StorageResult<SaveOutcome>>> saveAll(QList<Continuation> cues);
    // Replaces the stored cue with the same identity.
    virtual QCoro::Task<StorageStatus> update(Continuation cue) = 0;
    // Replaces the stored cue of each identity in `cues`, all in one change of the store: when
    // one of them is not stored, nothing changes. This default updates them one at a time.
    virtual QCoro::Task<StorageStatus> updateAll(QList<Continuation> cues);
    // Removes every cue with the identity for good (no recently deleted entry is made).
    virtual QCoro::Task<StorageStatus> deleteContinuation(QUuid id) = 0;
    // Empties the store, recently deleted cues included.
    virtual QCoro::Task<StorageStatus> removeAll() = 0;
};

// A repository that also keeps deleted cues for 30 days. Callers find out whether a repository
// offers recovery by casting to this interface.
class ContinuationRecoveryRepository : public ContinuationRepository {
public:
    // The live entries, newest deletion first; expired ones are dropped from the file.
    virtual QCoro::Task<StorageResult<QList<RecentlyDeletedCue>>>
    recentlyDeleted(QDateTime now) = 0;
    // Moves a stored cue to the recently deleted list.
    virtual QCoro::Task<StorageResult<RecentlyDeletedCue>> moveToRecentlyDeleted(QUuid id,
                                                                                 QDateTime now) = 0;
    // Moves every listed cue that is still stored to the recently deleted list in one change of
    // the file; identities no longer stored are skipped. Answers the new entries in stored order;
    // fails when none of the cues is stored. This default moves them one at a time.
    virtual QCoro::Task<StorageResult<QList<RecentlyDeletedCue>>>
    moveAllToRecentlyDeleted(QList<QUuid> ids, QDateTime now);
    // Puts `cue` back in place of the live entry `id`.
    virtual QCoro::Task<StorageResult<Continuation>> restoreDeleted(QUuid id, Continuation cue,
                                                                    QDateTime now) = 0;
    // Removes an entry for good; an identity not listed is no failure.
    virtual QCoro::Task<StorageStatus> purgeDeleted(QUuid id, QDateTime now) = 0;
    // Adds each cue whose identity is neither stored nor recently deleted (the first of several
    // with one identity); answers the cues added, in the given order.
    virtual QCoro::Task<StorageResult<QList<Continuation>>>
    restoreDeletedCues(QList<Continuation> cues, QDateTime now) = 0;
};

} // namespace pinwell
