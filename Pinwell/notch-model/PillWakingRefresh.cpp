// The refresh for the current place: the tray count, the woken cues and the wake peek, derived
// from the cues, the last observation and the preferences.
#include "PillWaking.h"

#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueWaking.h"
#include "Pinwell/notch-model/PillState.h"
#include "Pinwell/notch-model/SaveStatus.h"
#include "Pinwell/storage/PinwellPreferences.h"

#include <algorithm>

namespace pinwell {

// Due reminders are tried first, since they need no observed place. The visits and the tray count
// are then brought up to date even when no wake can follow; the checks after them decide only
// about waking.
void PillWaking::refreshForCurrentContext()
{
    const bool reminderShown = wakeDueReminders();
    if (!m_waking.latestObservation())
        return;
    const ContextObservation observation = *m_waking.latestObservation();
    const QDateTime now = m_clock.now();
    const ReturnVisitTracker::Update visits = m_waking.updateVisits(observation, now);
    const QSet<QUuid>& present = visits.cuesInPlace;
    const QSet<QUuid>& returned = visits.cuesToWake;

    const bool paused = m_preferences.isPaused();
    const bool excluded = observation.isExcluded;
    const bool showNotch = m_preferences.showNotch();
    const bool counts = !showNotch && !paused && !excluded;
    // The tray counts matches only while the notch is off: three matching cues give 3 there, and 0
    // with the notch on, when paused or at an excluded place.
    m_pill.setTrayCueCount(counts ? int(m_waking.rankedMatches(observation, &present).size()) : 0);

    if (reminderShown || !canWake() || m_saving.isSaving() ||
        !m_cues.busyContinuationIDs().isEmpty())
        return;

    if (!showNotch) {
        if (!m_preferences.showTray() || paused || excluded || returned.isEmpty())
            return;
        // Without the notch a wake is only the sound. Returned cues that also match are marked as
        // presented.
        QSet<QUuid> seen;
        for (const Continuation* cue : m_waking.rankedMatches(observation, &present))
            if (returned.contains(cue->id))
                seen.insert(cue->id);
        if (seen.isEmpty())
            return;
        m_waking.visits().markPresented(seen);
        playReturnSound();
        return;
    }

    if (excluded || paused || !m_preferences.contextPeeks()) {
        if (m_pill.state().kind() == NotchState::Kind::reminder)
            clearWokenPresentation();
        return;
    }
    // The card's cue no longer belongs to this place, so its card goes before another cue can
    // wake.
    if (m_pill.reminder() && !present.contains(m_pill.reminder()->id))
        clearWokenPresentation();
    if (returned.isEmpty())
        return;
    const QList<const Continuation*> matching = m_waking.rankedMatches(observation, &present);
    const bool anyReturned =
        std::any_of(matching.begin(), matching.end(),
                    [&](const Continuation* c) { return returned.contains(c->id); });
    if (!anyReturned)
        return;

    // Cues already presented stay beside the returned ones, in ranked order. With A presented, B
    // returned and B, A, C matching, the ids become B, A; C has not returned and is left out.
    QSet<QUuid> wokenIDs = returned;
    for (const QUuid& id : std::as_const(m_pill.presentedCueIDs()))
        wokenIDs.insert(id);
    QList<QUuid> ids;
    // Set by the loop in every case, because anyReturned proved that one matching cue is in
    // wokenIDs.
    const Continuation* firstWoken = nullptr;
    for (const Continuation* cue : matching) {
        if (wokenIDs.contains(cue->id)) {
            if (!firstWoken)
                firstWoken = cue;
            ids.append(cue->id);
        }
    }
    // Copied before the pill's state changes: its observers may change the cue list.
    const Continuation first = *firstWoken;
    // Set before wake, which would otherwise reduce the list to the one cue it is given.
    m_pill.setPresentedCueIDs(ids);
    m_pill.setContextMatch(ContextMatch::evaluate(first, observation.context));
    // Only a peek the panel accepted counts as presented and has its return dates queued.
    if (!wake(first, cuePeekSeconds))
        return;
    m_waking.visits().markPresented(QSet<QUuid>(ids.begin(), ids.end()));
    m_waking.queueReturnDates(ids, now);
}

// The card's values are emptied before the dismissal, so whatever it runs finds no woken cue left.
void PillWaking::clearWokenPresentation()
{
    m_pill.setReminder(std::nullopt);
    m_pill.setPresentedCueIDs({});
    m_pill.setContextMatch(ContextMatch::noMatch());
    m_dismiss();
}

} // namespace pinwell
