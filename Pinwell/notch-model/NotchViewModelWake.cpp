// The wake of a cue, the reminder wake of due notes, and the reminder card's actions.
#include "NotchViewModel.h"

#include "Pinwell/storage/PinwellPreferences.h"

#include <algorithm>

namespace pinwell {

// Shows the cue as a reminder peek and returns true only if the panel accepted it. When the panel
// declines, the pill has already been changed, so a caller that needs the former state must save
// and restore it.
bool NotchViewModel::wake(const Continuation& cue, double peekSeconds)
{
    if (!isPeekLength(peekSeconds))
        return false;
    // A list that already holds this cue is kept, which lets wakeDueReminders present a whole
    // group while peeking its first cue.
    if (!m_pill.presentedCueIDs().contains(cue.id))
        m_pill.setPresentedCueIDs({cue.id});
    m_pill.setReminder(cue);
    m_pill.setState(
        NotchState::transition(m_pill.state(), NotchEvent{NotchEvent::ShowReminder{cue.id}}));
    if (!m_panelRequests.requestPassivePeek())
        return false;
    startPeek(peekSeconds);
    if (m_preferences.contextReturnSound() && m_playSound)
        m_playSound(m_preferences.cueReturnSound());
    return true;
}

// A sleeping pill may always wake. A pill showing a reminder or waking may be replaced unless it
// is expanded, where the user could be in the middle of something.
bool NotchViewModel::canWake() const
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

bool NotchViewModel::wakeDueReminders()
{
    // A timed reminder already on show counts as success, so repeated calls neither restart its
    // peek nor mark it again.
    if (m_pill.reminder() && effectiveReminderDate(*m_pill.reminder()) &&
        m_pill.state().kind() == NotchState::Kind::reminder &&
        m_pill.displayState() != NotchDisplayState::hidden)
        return true;
    if (!canWake() || m_pill.displayState() != NotchDisplayState::hidden || m_saving->isSaving() ||
        !m_cues->busyContinuationIDs().isEmpty() || !m_preferences.showNotch() ||
        !m_preferences.contextPeeks() || m_preferences.isPaused())
        return false;
    // A peek on a locked screen is seen by nobody, yet it would count as seen: due reminders
    // wait for the unlock.
    if (m_sessionLocked)
        return false;

    const QDateTime now = this->now();
    const QList<Continuation> due = m_waking->dueReminders(now);
    if (due.isEmpty())
        return false;

    // Kept because the presented IDs are replaced before wake runs, and wake changes the state and
    // reminder before it knows whether the panel will show them.
    const NotchState keptState = m_pill.state();
    const std::optional<Continuation> keptReminder = m_pill.reminder();
    const QList<QUuid> keptPresented = m_pill.presentedCueIDs();
    QList<QUuid> ids;
    // All due cues are presented together, although only the first one is peeked.
    for (const Continuation& cue : std::as_const(due))
        ids.append(cue.id);
    m_pill.setPresentedCueIDs(ids);
    if (!wake(due.first(), cuePeekSeconds)) {
        // Everything goes back as it was, and none of the marks below are made, so these reminders
        // are not recorded as seen.
        m_pill.setState(keptState);
        m_pill.setReminder(keptReminder);
        m_pill.setPresentedCueIDs(keptPresented);
        return false;
    }
    // These cues woke by time and not by place, so any earlier context match must not be left
    // standing for them.
    m_pill.setContextMatch(ContextMatch::noMatch());
    m_waking->visits().markPresented(QSet<QUuid>(ids.begin(), ids.end()));
    for (const Continuation& cue : due)
        m_waking->markReminderPeeked(cue);
    // Takes the same moment that selected the due cues, so the selection and the return dates
    // agree.
    m_waking->queueReturnDates(due, now);
    return true;
}

QList<Continuation> NotchViewModel::presentedCues() const
{
    const QDateTime now = this->now();
    QList<Continuation> cues;
    for (const QUuid& id : m_pill.presentedCueIDs()) {
        const Continuation* cue = findCue(id);
        // IDs whose cue is gone or no longer pending are skipped, so the result can be shorter
        // than presentedCueIDs: three IDs with one cue done give two cues, in the same order.
        if (cue && cue->isPending(now))
            cues.append(*cue);
    }
    return cues;
}

// The reminder's position among the cues still pending: with A, B and C presented and B shown, it
// is 1. A result of 0 can also mean that there is no reminder or that it is no longer in the list.
int NotchViewModel::presentedCueIndex() const
{
    if (!m_pill.reminder())
        return 0;
    const QList<Continuation> cues = presentedCues();
    for (qsizetype i = 0; i < cues.size(); ++i)
        if (cues.at(i).id == m_pill.reminder()->id)
            return int(i);
    return 0;
}

void NotchViewModel::markReminderDone()
{
    if (m_pill.reminder())
        m_cues->markDone(m_pill.reminder()->id);
}

void NotchViewModel::toggleReminderChecklistItem(const QUuid& itemID)
{
    if (m_pill.reminder())
        m_cues->toggleChecklistItem(m_pill.reminder()->id, itemID);
}

void NotchViewModel::setReminderCueAside(const QDateTime& until)
{
    if (m_pill.reminder())
        m_cues->setAside(m_pill.reminder()->id, until);
}

void NotchViewModel::openFromPeek()
{
    if (m_pill.isCaptureHint())
        return;
    const auto kind = m_pill.state().kind();
    // Only a sleeping or waking pill opens the composer. In the other states, such as a reminder
    // on show, the call does nothing.
    if (kind == NotchState::Kind::sleeping || kind == NotchState::Kind::waking)
        openComposer(m_pill.currentContext(), true);
}

} // namespace pinwell
