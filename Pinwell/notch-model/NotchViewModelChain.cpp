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
    QList<Continuation> cues = m_continuations;
    cues.removeIf([&cue](const Continuation& other) { return other.id == cue.id; });
    cues.append(cue);
    cue_orders::sortNewestFirst(cues);
    setContinuations(cues);
    scheduleSnoozeWake();
}

bool NotchViewModel::hasPendingContinuations() const
{
    const QDateTime now = this->now();
    return std::any_of(m_continuations.begin(), m_continuations.end(),
                       [&now](const Continuation& cue) { return cue.isPending(now); });
}

} // namespace pinwell
