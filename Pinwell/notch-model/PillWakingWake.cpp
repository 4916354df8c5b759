// The wake of a cue, the reminder wake of due notes, and the reminder card's actions.
#include "PillWaking.h"

#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueWaking.h"
#include "Pinwell/notch-model/PanelRequests.h"
#include "Pinwell/notch-model/PillState.h"
#include "Pinwell/notch-model/SaveStatus.h"
#include "Pinwell/services/ReminderReport.h"
#include "Pinwell/storage/PinwellPreferences.h"

#include <algorithm>

namespace pinwell {

// The card and the reminder state are in place before the panel is asked. A refusal leaves them
// changed, so a caller that needs the earlier values must keep them itself; an invalid length
// returns before anything changes.
bool PillWaking::wake(const Continuation& cue, double peekSeconds)
{
    if (!isPeekLength(peekSeconds))
        return false;
    // A list the caller prepared with this cue in it is kept; otherwise the cue becomes the only
    // one presented.
    if (!m_pill.presentedCueIDs().contains(cue.id))
        m_pill.setPresentedCueIDs({cue.id});
    m_pill.setReminder(cue);
    m_pill.setState(
        NotchState::transition(m_pill.state(), NotchEvent{NotchEvent::ShowReminder{cue.id}}));
    if (!m_panel.requestPassivePeek())
        return false;
    startPeek(peekSeconds);
    playReturnSound();
    return true;
}

// An expanded reminder is never replaced by a new wake, while one that is peeking or hidden may
// be. States not named here refuse.
bool PillWaking::canWake() const
{
    switch (m_pill.state().kind()) {
    case NotchState::Kind::sleeping:
        return true;
    case NotchState::Kind::reminder:
    case NotchState::Kind::waking:
        return m_pill.displayState() != NotchDisplayState::expanded;
    default:
        return false;
    }
}

bool PillWaking::wakeDueReminders()
{
    // A timed reminder still on show answers true, which makes the refresh stop before a cue of
    // the place could replace it.
    if (m_pill.reminder() && effectiveReminderDate(*m_pill.reminder()) &&
        m_pill.state().kind() == NotchState::Kind::reminder &&
        m_pill.displayState() != NotchDisplayState::hidden)
        return true;
    // The pill must be hidden, so a due reminder does not cut into a running peek; it is looked
    // for again at a later refresh.
    if (!canWake() || m_pill.displayState() != NotchDisplayState::hidden || m_saving.isSaving() ||
        !m_cues.busyContinuationIDs().isEmpty() || !m_preferences.showNotch() ||
        !m_preferences.contextPeeks() || m_preferences.isPaused())
        return false;
    // A peek on a locked screen is seen by nobody, yet it would count as seen: due reminders
    // wait for the unlock.
    if (m_sessionLocked)
        return false;

    const QDateTime now = m_clock.now();
    const QList<Continuation> due = m_waking.dueReminders(now);
    if (due.isEmpty())
        return false;

    // Kept because wake overwrites all three before the panel can refuse.
    const NotchState keptState = m_pill.state();
    const std::optional<Continuation> keptReminder = m_pill.reminder();
    const QList<QUuid> keptPresented = m_pill.presentedCueIDs();
    QList<QUuid> ids;
    for (const Continuation& cue : std::as_const(due))
        ids.append(cue.id);
    // All due cues are presented together, while the card shows the first.
    m_pill.setPresentedCueIDs(ids);
    if (!wake(due.first(), cuePeekSeconds)) {
        m_pill.setState(keptState);
        m_pill.setReminder(keptReminder);
        m_pill.setPresentedCueIDs(keptPresented);
        return false;
    }
    // These cues woke by their time, so no match with the place is shown.
    m_pill.setContextMatch(ContextMatch::noMatch());
    // Marked only after the wake succeeded: a refused one records nothing as seen.
    m_waking.visits().markPresented(QSet<QUuid>(ids.begin(), ids.end()));
    for (const Continuation& cue : due)
        m_waking.markReminderPeeked(cue);
    m_waking.queueReturnDates(due, now);
    return true;
}

// Ids whose cue is gone or no longer pending are skipped, so the result can be shorter than
// presentedCueIDs. The pointers lead into the cue list and must not be kept across a change to it;
// presentedCues returns copies.
QList<const Continuation*> PillWaking::presentedCuesInList() const
{
    const QDateTime now = m_clock.now();
    QList<const Continuation*> cues;
    for (const QUuid& id : m_pill.presentedCueIDs()) {
        const Continuation* cue = m_cues.findCue(id);
        if (cue && cue->isPending(now))
            cues.append(cue);
    }
    return cues;
}

QList<Continuation> PillWaking::presentedCues() const
{
    QList<Continuation> cues;
    for (const Continuation* cue : presentedCuesInList())
        cues.append(*cue);
    return cues;
}

int PillWaking::presentedCueCount() const
{
    return int(presentedCuesInList().size());
}

// Zero means the first cue, but also no card or a card whose cue is no longer open.
int PillWaking::presentedCueIndex() const
{
    if (!m_pill.reminder())
        return 0;
    const QList<const Continuation*> cues = presentedCuesInList();
    for (qsizetype i = 0; i < cues.size(); ++i)
        if (cues.at(i)->id == m_pill.reminder()->id)
            return int(i);
    return 0;
}

void PillWaking::forgetPresentedCue(const QUuid& cueID)
{
    // An id that is not presented gives -1, raised to 0 to stay a usable index.
    const qsizetype position = std::max<qsizetype>(m_pill.presentedCueIDs().indexOf(cueID), 0);
    QList<QUuid> ids = m_pill.presentedCueIDs();
    ids.removeAll(cueID);
    m_pill.setPresentedCueIDs(ids);
    // Another cue's card stays as it is; only the list gets shorter.
    if (!m_pill.reminder() || m_pill.reminder()->id != cueID)
        return;
    const QList<Continuation> remaining = presentedCues();
    if (!remaining.isEmpty()) {
        // The cue that moved into the freed position comes next, or the last one at the end. From
        // A, B, C, forgetting B (position 1) shows C; forgetting C (position 2, limited to 1)
        // shows B. The limit also covers ids that presentedCues skipped.
        const Continuation& next = remaining.at(std::min(position, remaining.size() - 1));
        m_pill.setReminder(next);
        m_pill.setState(NotchState{NotchState::Reminder{next.id}});
        m_pill.setContextMatch(ContextMatch::evaluate(next, m_pill.currentContext()));
        return;
    }
    m_pill.setReminder(std::nullopt);
    m_pill.setContextMatch(ContextMatch::noMatch());
    m_dismiss();
}

// Only the cue operations are called here; the card itself is not changed by this method. Without
// a card nothing happens.
void PillWaking::markReminderDone()
{
    if (m_pill.reminder())
        m_cues.markDone(m_pill.reminder()->id);
}

void PillWaking::toggleReminderChecklistItem(const QUuid& itemID)
{
    if (m_pill.reminder())
        m_cues.toggleChecklistItem(m_pill.reminder()->id, itemID);
}

void PillWaking::setReminderCueAside(const QDateTime& until)
{
    if (m_pill.reminder())
        m_cues.setAside(m_pill.reminder()->id, until);
}

// Opens the composer only from sleep or waking. For a reminder or the capture hint it does
// nothing, and expandFromPeek then expands the pill on what it already holds.
void PillWaking::openFromPeek()
{
    if (m_pill.isCaptureHint())
        return;
    const auto kind = m_pill.state().kind();
    if (kind == NotchState::Kind::sleeping || kind == NotchState::Kind::waking)
        m_openComposer(m_pill.currentContext());
}

} // namespace pinwell
