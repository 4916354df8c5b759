// The refresh for the current place: the tray count, the woken cues and the wake peek, derived
// from the cues, the last observation and the preferences.
#include "NotchViewModel.h"

#include "Pinwell/model/ContextMatchKeys.h"
#include "Pinwell/notch-model/CueOrders.h"
#include "Pinwell/storage/PinwellPreferences.h"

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

} // namespace

QList<Continuation> NotchViewModel::matchingCues(const ContextObservation& observation) const
{
    return rankedMatches(observation, nullptr);
}

// The cues of `matchingCues`, limited to `only` when given. The refresh only ever looks at cues
// in the observed place, so it scores just those.
QList<Continuation> NotchViewModel::rankedMatches(const ContextObservation& observation,
                                                  const QSet<QUuid>* only) const
{
    struct Ranked {
        double score;
        const Continuation* cue;
    };
    const QDateTime now = this->now();
    const ContextMatchKeys place(observation.context);
    std::vector<Ranked> ranked;
    for (const Continuation& cue : m_cues->continuations()) {
        if ((only && !only->contains(cue.id)) || !takesPartInPlaceMatching(cue, now))
            continue;
        const MatchableCue matchable(cue);
        const double score = ContextMatch::evaluate(matchable, place).score;
        if (score >= matchable.requiredScore)
            ranked.push_back({score, &cue});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return cue_orders::matchOrder(a.score, *a.cue, b.score, *b.cue);
    });
    QList<Continuation> cues;
    cues.reserve(qsizetype(ranked.size()));
    for (const Ranked& entry : ranked)
        cues.append(*entry.cue);
    return cues;
}

QList<Continuation> NotchViewModel::trackedCues() const
{
    if (!m_savingVisit || findCue(m_savingVisit->id))
        return m_cues->continuations();
    QList<Continuation> cues = m_cues->continuations();
    cues.append(*m_savingVisit);
    return cues;
}

void NotchViewModel::refreshForCurrentContext()
{
    const bool reminderShown = wakeDueReminders();
    if (!m_latestObservation)
        return;
    const ContextObservation observation = *m_latestObservation;
    const QDateTime now = this->now();
    const ReturnVisitTracker::Update visits =
        m_returnVisits.update(observation, trackedCues(), now);
    const QSet<QUuid>& present = visits.cuesInPlace;
    const QSet<QUuid>& returned = visits.cuesToWake;

    const bool paused = m_preferences.isPaused();
    const bool excluded = observation.isExcluded;
    const bool showNotch = m_preferences.showNotch();
    const bool counts = !showNotch && !paused && !excluded;
    setTrayCueCount(counts ? int(rankedMatches(observation, &present).size()) : 0);

    if (reminderShown || !canWake() || m_saving->isSaving() ||
        !m_cues->busyContinuationIDs().isEmpty())
        return;

    if (!showNotch) {
        if (!m_preferences.showTray() || paused || excluded || returned.isEmpty())
            return;
        QSet<QUuid> seen;
        for (const Continuation& cue : rankedMatches(observation, &present))
            if (returned.contains(cue.id))
                seen.insert(cue.id);
        if (seen.isEmpty())
            return;
        m_returnVisits.markPresented(seen);
        if (m_preferences.contextReturnSound() && m_playSound)
            m_playSound(m_preferences.cueReturnSound());
        return;
    }

    if (excluded || paused || !m_preferences.contextPeeks()) {
        if (m_state.kind() == NotchState::Kind::reminder)
            clearWokenPresentation();
        return;
    }
    if (m_reminder && !present.contains(m_reminder->id))
        clearWokenPresentation();
    if (returned.isEmpty())
        return;
    const QList<Continuation> matching = rankedMatches(observation, &present);
    const bool anyReturned =
        std::any_of(matching.begin(), matching.end(),
                    [&](const Continuation& c) { return returned.contains(c.id); });
    if (!anyReturned)
        return;

    QSet<QUuid> wokenIDs = returned;
    for (const QUuid& id : std::as_const(m_presentedCueIDs))
        wokenIDs.insert(id);
    QList<Continuation> woken;
    QList<QUuid> ids;
    for (const Continuation& cue : matching) {
        if (wokenIDs.contains(cue.id)) {
            woken.append(cue);
            ids.append(cue.id);
        }
    }
    setPresentedCueIDs(ids);
    setContextMatch(ContextMatch::evaluate(woken.first(), observation.context));
    if (!wake(woken.first(), cuePeekSeconds))
        return;
    m_returnVisits.markPresented(QSet<QUuid>(ids.begin(), ids.end()));
    queueReturnDates(woken, now);
}

void NotchViewModel::clearWokenPresentation()
{
    setReminder(std::nullopt);
    setPresentedCueIDs({});
    setContextMatch(ContextMatch::noMatch());
    dismiss();
}

// The return dates of cues woken together are saved together, in one write of the cue file:
// a start in front of a place where hundreds of cues wait must not rewrite the file hundreds of
// times.
void NotchViewModel::queueReturnDates(const QList<Continuation>& cues, const QDateTime& returnedAt)
{
    if (cues.isEmpty())
        return;
    QList<Continuation> returned = cues;
    for (Continuation& cue : returned)
        cue.returnedAt = returnedAt;
    m_cues->enqueueMutation(
        [this, returned = std::move(returned)] { return saveReturnDates(returned); });
}

// Keeps only the return date of each cue: everything else of the stored cue may have changed
// since the wake, and stays as stored.
QCoro::Task<void> NotchViewModel::saveReturnDates(QList<Continuation> cues)
{
    QPointer<NotchViewModel> self(this);
    const QDateTime now = this->now();
    QList<Continuation> updated;
    for (const Continuation& cue : std::as_const(cues)) {
        const Continuation* stored = findCue(cue.id);
        if (!stored || !stored->isPending(now))
            continue;
        updated.append(*stored);
        updated.last().returnedAt = cue.returnedAt;
    }
    if (updated.isEmpty())
        co_return;
    const StorageStatus status = co_await m_repository.updateAll(updated);
    if (!self)
        co_return;
    if (status.isError()) {
        m_cues->setOperationError(withDescription(
            QStringLiteral("Pinwell could not record this return. Your cue is still saved. {0}"),
            status.error().message()));
        co_return;
    }
    m_cues->upsertContinuations(updated);
    // A reconciling service settles reminders of returned cues at its next reconciliation.
    if (!reconciling())
        for (const Continuation& cue : std::as_const(updated))
            m_notificationService.cancelNoteReminder(cue.id);
}

} // namespace pinwell
