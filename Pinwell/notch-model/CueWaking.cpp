/*
 * Decides which cues come back to the user, by place through scored matches and return visits, and
 * by time through due reminders and a single timer for the next wake date. Cues are read from
 * `CueOperations` on each call; the state held here is the visits, a cue still being saved, the
 * keys of peeked reminders and the timer. Return dates travel back over the mutation chain, are
 * written to the repository first and reach the cue list only if that succeeds. A reminder stops
 * being due for a peek once its key is recorded or a late enough return date is stored.
 */
#include "CueWaking.h"

#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueOrders.h"
#include "Pinwell/services/PinwellNotificationScheduling.h"
#include "Pinwell/services/ReminderReconciling.h"
#include "Pinwell/services/ReminderReport.h"
#include "Pinwell/storage/ContinuationRepository.h"

#include <QPointer>
#include <algorithm>

namespace pinwell {

namespace {

// Open now, and not a note that wakes by its reminder time instead of its place.
bool takesPartInPlaceMatching(const Continuation& cue, const QDateTime& now)
{
    if (!cue.isPending(now))
        return false;
    return !(cue.type() == AttachmentType::note && cue.noteReminderAt);
}

// When a cue next asks to be looked at: a note's reminder time (or the time it was set aside
// to), or the end of any other cue's set-aside time. Done cues have none.
std::optional<QDateTime> wakeDate(const Continuation& cue)
{
    if (cue.completedAt)
        return std::nullopt;
    if (const auto reminder = effectiveReminderDate(cue))
        return reminder;
    return cue.snoozedUntil;
}

} // namespace

CueWaking::CueWaking(Services services, QObject* parent)
    : QObject(parent), m_cues(services.cues), m_repository(services.repository),
      m_notificationService(services.notificationService), m_clock(services.clock),
      m_snoozeWakeTask(m_clock)
{
}

CueWaking::~CueWaking() = default;

// The refresh only ever looks at cues in the observed place, so it scores just those.
QList<const Continuation*> CueWaking::rankedMatches(const ContextObservation& observation,
                                                    const QSet<QUuid>* only) const
{
    // Points into the list of `CueOperations`, so ranking copies no cues. The pointers
    // `rankedMatches` returns hold only until that list changes; `matchingCues` copies the cues
    // for callers that keep them.
    struct Ranked {
        double score;
        const Continuation* cue;
    };
    // Read once, so that every cue is judged against the same moment.
    const QDateTime now = m_clock.now();
    const MatchableCues::Place place(observation.context);
    MatchableCues& keys = m_returnVisits.matchableCues();
    std::vector<Ranked> ranked;
    for (const Continuation& cue : m_cues.continuations()) {
        if ((only && !only->contains(cue.id)) || !takesPartInPlaceMatching(cue, now))
            continue;
        if (const std::optional<ContextMatch> match = keys.match(cue, place))
            ranked.push_back({match->score, &cue});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return cue_orders::matchOrder(a.score, *a.cue, b.score, *b.cue);
    });
    QList<const Continuation*> cues;
    cues.reserve(qsizetype(ranked.size()));
    for (const Ranked& entry : ranked)
        cues.append(entry.cue);
    return cues;
}

QList<Continuation> CueWaking::matchingCues(const ContextObservation& observation,
                                            const QSet<QUuid>* only) const
{
    QList<Continuation> cues;
    for (const Continuation* cue : rankedMatches(observation, only))
        cues.append(*cue);
    return cues;
}

// Matches against a list given by the caller, with keys that live only for this call, so the
// tracker's own keys are neither used nor changed.
std::optional<std::pair<Continuation, ContextMatch>>
CueWaking::bestCueMatch(const QList<Continuation>& cues, const PinwellContext& place)
{
    MatchableCues keys;
    return bestCueMatch(cues, place, keys);
}

std::optional<std::pair<Continuation, ContextMatch>>
CueWaking::bestCueMatch(const PinwellContext& place) const
{
    return bestCueMatch(m_cues.continuations(), place, m_returnVisits.matchableCues());
}

std::optional<std::pair<Continuation, ContextMatch>>
CueWaking::bestCueMatch(const QList<Continuation>& cues, const PinwellContext& place,
                        MatchableCues& keys)
{
    const MatchableCues::Place current(place);
    const Continuation* bestCue = nullptr;
    ContextMatch bestMatch;
    for (const Continuation& cue : cues) {
        const std::optional<ContextMatch> match = keys.match(cue, current);
        // Only a strictly higher score replaces the best so far, so the first cue wins a tie:
        // scores 0.5, 0.8, 0.8 give the second cue. `rankedMatches` differs here, as it settles
        // ties by creation date and id.
        if (match && (!bestCue || match->score > bestMatch.score)) {
            bestCue = &cue;
            bestMatch = *match;
        }
    }
    if (!bestCue)
        return std::nullopt;
    return std::pair{*bestCue, bestMatch};
}

// Earlier visits are forgotten first, so the cue is registered as present without leftovers from
// before.
void CueWaking::registerPresent(const QUuid& cueID)
{
    m_returnVisits.forgetVisits({cueID});
    m_returnVisits.registerPresent(cueID);
}

// A cue still being saved is missing from the list, so it is passed along separately. Once the
// list holds it, the plain update is used and the cue is not given twice.
ReturnVisitTracker::Update CueWaking::updateVisits(const ContextObservation& observation,
                                                   const QDateTime& now)
{
    if (!m_savingVisit || m_cues.findCue(m_savingVisit->id))
        return m_returnVisits.update(observation, m_cues.continuations(), now);
    return m_returnVisits.update(observation, m_cues.continuations(), *m_savingVisit, now);
}

// True for an open cue whose reminder time has come, that has no return at or after that time and
// was not peeked yet. Due at 09:00 with a return at 08:55, it qualifies from 09:00 on; a return at
// 09:00 rules it out. A cue without a delivery key never qualifies, since its peek could not be
// recorded.
bool CueWaking::isReminderPeekDue(const Continuation& cue, const QDateTime& now) const
{
    if (cue.completedAt)
        return false;
    const std::optional<QDateTime> due = effectiveReminderDate(cue);
    if (!due || *due > now)
        return false;
    if (cue.returnedAt && *cue.returnedAt >= *due)
        return false;
    return ReminderReport::deliveryKey(cue) && !hasPeeked(cue);
}

QList<Continuation> CueWaking::dueReminders(const QDateTime& now) const
{
    QList<Continuation> due;
    for (const Continuation& cue : std::as_const(m_cues.continuations()))
        if (isReminderPeekDue(cue, now))
            due.append(cue);
    std::stable_sort(due.begin(), due.end(), cue_orders::reminderWakeOrder);
    return due;
}

// Signals only when the key is new, so marking the same delivery again does not make listeners
// recompute.
void CueWaking::markReminderPeeked(const Continuation& cue)
{
    const auto key = ReminderReport::deliveryKey(cue);
    if (!key || m_timedPeekKeys.contains(*key))
        return;
    m_timedPeekKeys.insert(*key);
    emit peekedRemindersChanged();
}

bool CueWaking::hasPeeked(const Continuation& cue) const
{
    const auto key = ReminderReport::deliveryKey(cue);
    return key && m_timedPeekKeys.contains(*key);
}

// A start in front of a place where hundreds of cues wait must not rewrite the cue file hundreds
// of times.
void CueWaking::queueReturnDates(const QList<QUuid>& cueIDs, const QDateTime& returnedAt)
{
    // An empty list would only occupy a turn on the mutation chain.
    if (cueIDs.isEmpty())
        return;
    m_cues.enqueueMutation(
        [this, cueIDs, returnedAt] { return saveReturnDates(cueIDs, returnedAt); });
}

// Passes on ids only, because the queued task reads the stored cues afresh when it runs.
void CueWaking::queueReturnDates(const QList<Continuation>& cues, const QDateTime& returnedAt)
{
    QList<QUuid> ids;
    ids.reserve(cues.size());
    for (const Continuation& cue : cues)
        ids.append(cue.id);
    queueReturnDates(ids, returnedAt);
}

// Sets only the return date of each cue: everything else of the stored cue may have changed
// since the wake, and stays as stored.
QCoro::Task<void> CueWaking::saveReturnDates(QList<QUuid> cueIDs, QDateTime returnedAt)
{
    QPointer<CueWaking> self(this);
    const QDateTime now = m_clock.now();
    QList<Continuation> updated;
    for (const QUuid& id : std::as_const(cueIDs)) {
        const Continuation* stored = m_cues.findCue(id);
        // The cue may have been deleted, completed or set aside while the task waited; then this
        // return no longer concerns it.
        if (!stored || !stored->isPending(now))
            continue;
        updated.append(*stored);
        updated.last().returnedAt = returnedAt;
    }
    if (updated.isEmpty())
        co_return;
    // One call carries the whole batch, so the cue list is updated for all of these cues or, on an
    // error, for none.
    const StorageStatus status = co_await m_repository.updateAll(updated);
    if (!self)
        co_return;
    if (status.isError()) {
        m_cues.setOperationError(CueOperations::withDescription(
            QStringLiteral("Pinwell could not record this return. Your cue is still saved. {0}"),
            status.error().message()));
        co_return;
    }
    m_cues.upsertContinuations(updated);
    // A reconciling service settles reminders of returned cues at its next reconciliation.
    if (!dynamic_cast<ReminderReconciling*>(&m_notificationService))
        for (const Continuation& cue : std::as_const(updated))
            m_notificationService.cancelNoteReminder(cue.id);
}

// Keeps one timer, for the earliest wake date still ahead. At 10:00 with dates 09:55, 10:05 and
// 10:20 it waits 300 seconds, signals at 10:05 and then sets itself for 10:20. Dates already past
// are skipped, so they cannot fire again and again. It has to be called anew when a cue's times
// change, as the timer does not follow the list.
void CueWaking::scheduleSnoozeWake()
{
    m_snoozeWakeTask.cancel();
    const QDateTime now = m_clock.now();
    std::optional<QDateTime> earliest;
    for (const Continuation& cue : std::as_const(m_cues.continuations())) {
        const auto date = wakeDate(cue);
        if (date && *date > now && (!earliest || *date < *earliest))
            earliest = date;
    }
    if (!earliest)
        return;
    // Milliseconds become seconds, and the wait never falls below `shortestWaitSeconds`, however
    // close the date is.
    const double seconds = std::max(double(now.msecsTo(*earliest)) / 1000.0, shortestWaitSeconds);
    m_snoozeWakeTask.schedule(DelayedAction::Seconds(seconds), [this] {
        // Signalled before the next timer is set, so changes that directly connected listeners
        // make to the cues are taken into account.
        emit nextCueCameDue();
        scheduleSnoozeWake();
    });
}

// Clears visits, timer and peeked keys. The visit ids are copied into a set of their own before
// the tracker is asked to drop them. Listeners hear of it only if there were peeked keys to
// forget.
void CueWaking::forgetAll()
{
    m_returnVisits.forgetVisits(
        QSet<QUuid>(m_returnVisits.visits().keyBegin(), m_returnVisits.visits().keyEnd()));
    m_snoozeWakeTask.cancel();
    if (m_timedPeekKeys.isEmpty())
        return;
    m_timedPeekKeys.clear();
    emit peekedRemindersChanged();
}

} // namespace pinwell
