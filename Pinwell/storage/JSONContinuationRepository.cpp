#include "JSONContinuationRepository.h"

#include "Platform/Clock.h"

namespace pinwell {

JSONContinuationRepository::JSONContinuationRepository(QString filePath,
                                                       const platform::Clock& clock)
    : m_store(std::move(filePath), clock)
{
}

JSONContinuationRepository::~JSONContinuationRepository() = default;

QCoro::Task<StorageResult<QList<Continuation>>> JSONContinuationRepository::loadContinuations()
{
    return m_actor.run([store = &m_store] { return store->load(); });
}

QCoro::Task<int> JSONContinuationRepository::renewedIdentities()
{
    return m_actor.run([store = &m_store] { return store->renewedIdentities(); });
}

QCoro::Task<StorageResult<SaveOutcome>> JSONContinuationRepository::save(Continuation cue)
{
    return m_actor.run([store = &m_store, cue = std::move(cue)] { return store->save(cue); });
}

QCoro::Task<QList<StorageResult<SaveOutcome>>>
JSONContinuationRepository::saveAll(QList<Continuation> cues)
{
    return m_actor.run([store = &m_store, cues = std::move(cues)] { return store->saveAll(cues); });
}

QCoro::Task<StorageStatus> JSONContinuationRepository::update(Continuation cue)
{
    return m_actor.run([store = &m_store, cue = std::move(cue)] { return store->update(cue); });
}

QCoro::Task<StorageStatus> JSONContinuationRepository::updateAll(QList<Continuation> cues)
{
    return m_actor.run(
        [store = &m_store, cues = std::move(cues)] { return store->updateAll(cues); });
}

QCoro::Task<StorageStatus> JSONContinuationRepository::deleteContinuation(QUuid id)
{
    return m_actor.run([store = &m_store, id] { return store->remove(id); });
}

QCoro::Task<StorageStatus> JSONContinuationRepository::removeAll()
{
    return m_actor.run([store = &m_store] { return store->removeAll(); });
}

QCoro::Task<StorageResult<QList<RecentlyDeletedCue>>>
JSONContinuationRepository::recentlyDeleted(QDateTime now)
{
    return m_actor.run([store = &m_store, now] { return store->recentlyDeleted(now); });
}

QCoro::Task<StorageResult<RecentlyDeletedCue>>
JSONContinuationRepository::moveToRecentlyDeleted(QUuid id, QDateTime now)
{
    return m_actor.run(
        [store = &m_store, id, now] { return store->moveToRecentlyDeleted(id, now); });
}

QCoro::Task<StorageResult<QList<RecentlyDeletedCue>>>
JSONContinuationRepository::moveAllToRecentlyDeleted(QList<QUuid> ids, QDateTime now)
{
    return m_actor.run([store = &m_store, ids = std::move(ids), now] {
        return store->moveAllToRecentlyDeleted(ids, now);
    });
}

QCoro::Task<StorageResult<Continuation>>
JSONContinuationRepository::restoreDeleted(QUuid id, Continuation cue, QDateTime now)
{
    return m_actor.run([store = &m_store, id, cue = std::move(cue), now] {
        return store->restoreDeleted(id, cue, now);
    });
}

QCoro::Task<StorageStatus> JSONContinuationRepository::purgeDeleted(QUuid id, QDateTime now)
{
    return m_actor.run([store = &m_store, id, now] { return store->purgeDeleted(id, now); });
}

QCoro::Task<StorageResult<QList<Continuation>>>
JSONContinuationRepository::restoreDeletedCues(QList<Continuation> cues, QDateTime now)
{
    return m_actor.run([store = &m_store, cues = std::move(cues), now] {
        return store->restoreDeletedCues(cues, now);
    });
}

} // namespace pinwell
