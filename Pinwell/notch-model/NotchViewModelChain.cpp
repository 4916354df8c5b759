// The mutation chain, the busy marks of cues with queued work, and the list operations the
// queued work uses.
#include "NotchViewModel.h"

#include "Pinwell/notch-model/CueOrders.h"

namespace pinwell {

ChainTicket NotchViewModel::enqueueMutation(TaskChain::Operation operation)
{
    ++m_mutationGeneration;
    return m_mutationChain.enqueue(std::move(operation));
}

void NotchViewModel::markBusy(const QUuid& cueID)
{
    m_mutationCounts[cueID] += 1;
    QSet<QUuid> busy = m_busyContinuationIDs;
    busy.insert(cueID);
    setBusyContinuationIDs(busy);
}

void NotchViewModel::unmarkBusy(const QUuid& cueID)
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
    refreshForCurrentContext();
}

void NotchViewModel::upsertContinuation(const Continuation& cue)
{
    // Taken over rather than copied: with 10,000 cues a copy of the list costs more than the
    // rest of an update. Nothing reads the list before it is published again below.
    QList<Continuation> cues = std::exchange(m_continuations, {});
    cues.removeIf([&cue](const Continuation& other) { return other.id == cue.id; });
    // The list is kept newest first, so the cue goes where a stable sort would put it: after
    // every cue created at the same time or later.
    const auto at = std::partition_point(cues.begin(), cues.end(), [&cue](const Continuation& c) {
        return c.createdAt >= cue.createdAt;
    });
    cues.insert(at, cue);
    setContinuations(cues);
    scheduleSnoozeWake();
}

void NotchViewModel::upsertContinuations(const QList<Continuation>& changed)
{
    QHash<QUuid, const Continuation*> byID;
    for (const Continuation& cue : changed)
        byID.insert(cue.id, &cue);
    QList<Continuation> cues = std::exchange(m_continuations, {});
    QList<Continuation> moved;
    for (Continuation& cue : cues) {
        const Continuation* replacement = byID.take(cue.id);
        if (!replacement)
            continue;
        // A cue whose creation date stays keeps its place in the newest-first order.
        if (replacement->createdAt == cue.createdAt)
            cue = *replacement;
        else
            moved.append(*replacement);
    }
    m_continuations = std::move(cues);
    for (const Continuation* added : std::as_const(byID))
        moved.append(*added);
    if (moved.isEmpty()) {
        emit continuationsChanged();
        scheduleSnoozeWake();
        return;
    }
    for (const Continuation& cue : std::as_const(moved))
        upsertContinuation(cue);
}

bool NotchViewModel::hasPendingContinuations() const
{
    const QDateTime now = this->now();
    return std::any_of(m_continuations.begin(), m_continuations.end(),
                       [&now](const Continuation& cue) { return cue.isPending(now); });
}

} // namespace pinwell
