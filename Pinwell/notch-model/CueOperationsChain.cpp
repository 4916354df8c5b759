// The mutation chain, the busy marks of cues with queued work, the list operations the queued
// work uses, and the first load.
#include "CueOperations.h"

#include "Pinwell/notch-model/CueFollowUps.h"

#include "Pinwell/notch-model/CueOrders.h"

#include <QPointer>
#include <QSet>

namespace pinwell {

ChainTicket CueOperations::enqueueMutation(TaskChain::Operation operation)
{
    ++m_mutationGeneration;
    return m_mutationChain.enqueue(std::move(operation));
}

void CueOperations::markBusy(const QUuid& cueID)
{
    m_mutationCounts[cueID] += 1;
    QSet<QUuid> busy = m_busyContinuationIDs;
    busy.insert(cueID);
    setBusyContinuationIDs(busy);
}

void CueOperations::unmarkBusy(const QUuid& cueID)
{
    const int count = m_mutationCounts.value(cueID, 1);
    if (count - 1 < 1) {
        m_mutationCounts.remove(cueID);
        QSet<QUuid> busy = m_busyContinuationIDs;
        busy.remove(cueID);
        setBusyContinuationIDs(busy);
    } else {
        m_mutationCounts.insert(cueID, count - 1);
    }
    m_followUps.cueWorkEnded();
}

namespace {

// Puts `cue` into the newest-first list where a stable sort would put it: after every cue
// created at the same time or later.
void insertNewestFirst(QList<Continuation>& cues, const Continuation& cue)
{
    const auto at = std::partition_point(cues.begin(), cues.end(), [&cue](const Continuation& c) {
        return c.createdAt >= cue.createdAt;
    });
    cues.insert(at, cue);
}

} // namespace

void CueOperations::upsertContinuation(const Continuation& cue)
{
    // Taken over rather than copied: with 10,000 cues a copy of the list costs more than the
    // rest of an update. Nothing reads the list before it is published again below.
    QList<Continuation> cues = std::exchange(m_continuations, {});
    cues.removeIf([&cue](const Continuation& other) { return other.id == cue.id; });
    insertNewestFirst(cues, cue);
    setContinuations(cues);
    m_followUps.cueTimesChanged();
}

void CueOperations::upsertContinuations(const QList<Continuation>& changed)
{
    QHash<QUuid, const Continuation*> byID;
    for (const Continuation& cue : changed)
        byID.insert(cue.id, &cue);
    QList<Continuation> cues = std::exchange(m_continuations, {});
    QSet<QUuid> moved;
    for (Continuation& cue : cues) {
        const Continuation* replacement = byID.value(cue.id);
        if (!replacement)
            continue;
        // A cue whose creation date stays keeps its place in the newest-first order.
        if (replacement->createdAt == cue.createdAt) {
            cue = *replacement;
            byID.remove(cue.id);
        } else {
            moved.insert(cue.id);
        }
    }
    if (!moved.isEmpty())
        cues.removeIf([&moved](const Continuation& cue) { return moved.contains(cue.id); });
    // New and moved cues, each once (the last of a cue given twice), published together.
    for (const Continuation& cue : changed) {
        if (byID.value(cue.id) == &cue)
            insertNewestFirst(cues, cue);
    }
    m_continuations = std::move(cues);
    m_rowsByID.reset();
    emit continuationsChanged();
    m_followUps.cueTimesChanged();
}

bool CueOperations::hasPendingContinuations() const
{
    const QDateTime now = this->now();
    return std::any_of(m_continuations.begin(), m_continuations.end(),
                       [&now](const Continuation& cue) { return cue.isPending(now); });
}

QCoro::Task<std::optional<QList<Continuation>>> CueOperations::loadCues()
{
    const QPointer<CueOperations> self(this);
    publishChange(*this, m_cuesLoaded, false, &CueOperations::cuesLoadedChanged);
    const QString failure = QStringLiteral("Your cues could not be loaded: {0}");
    const StorageResult<QList<Continuation>> loaded = co_await m_repository.loadContinuations();
    if (!self)
        co_return std::nullopt;
    if (loaded.isError()) {
        setOperationError(withDescription(failure, loaded.error().message()));
        co_return std::nullopt;
    }
    QList<Continuation> cues = loaded.value();
    cue_orders::sortNewestFirst(cues);
    setContinuations(cues);

    const StorageStatus deleted = co_await reloadRecentlyDeleted();
    if (!self)
        co_return std::nullopt;
    if (deleted.isError()) {
        setOperationError(withDescription(failure, deleted.error().message()));
        co_return std::nullopt;
    }
    publishChange(*this, m_cuesLoaded, true, &CueOperations::cuesLoadedChanged);
    co_return loaded.value();
}

} // namespace pinwell
