#include "Pinwell/storage/ContinuationRepository.h"

namespace pinwell {

QCoro::Task<QList<StorageResult<SaveOutcome>>>
ContinuationRepository::saveAll(QList<Continuation> cues)
{
    QList<StorageResult<SaveOutcome>> answers;
    for (Continuation& cue : cues) {
        StorageResult<SaveOutcome> answer = co_await save(std::move(cue));
        answers.append(std::move(answer));
    }
    co_return answers;
}

QCoro::Task<StorageStatus> ContinuationRepository::updateAll(QList<Continuation> cues)
{
    for (Continuation& cue : cues) {
        const StorageStatus status = co_await update(std::move(cue));
        if (status.isError())
            co_return status;
    }
    co_return platform::ok();
}

QCoro::Task<StorageResult<QList<RecentlyDeletedCue>>>
ContinuationRecoveryRepository::moveAllToRecentlyDeleted(QList<QUuid> ids, QDateTime now)
{
    QList<RecentlyDeletedCue> moved;
    for (const QUuid& id : ids) {
        StorageResult<RecentlyDeletedCue> entry = co_await moveToRecentlyDeleted(id, now);
        if (entry) {
            moved.append(std::move(entry).value());
            continue;
        }
        const RepositoryError* refusal = entry.error().template as<RepositoryError>();
        if (!refusal || refusal->kind != RepositoryError::Kind::continuationNotFound)
            co_return platform::fail(entry.error());
    }
    if (moved.isEmpty())
        co_return platform::fail(StorageError(RepositoryError::continuationNotFound(ids.value(0))));
    co_return platform::ok(std::move(moved));
}

} // namespace pinwell
