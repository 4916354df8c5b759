// Peek timing: the countdown of a peek, its pause while the pointer rests on it, and the click
// that expands it.
#include "PillWaking.h"

#include "Pinwell/notch-model/CueWaking.h"
#include "Pinwell/notch-model/PanelRequests.h"
#include "Pinwell/notch-model/PillState.h"

#include <algorithm>
#include <cmath>

namespace pinwell {

bool PillWaking::isPeekLength(double seconds)
{
    return seconds > 0 && std::isfinite(seconds);
}

void PillWaking::startPeek(double seconds)
{
    if (!isPeekLength(seconds))
        return;
    m_peekTask.cancel();
    m_peekRemaining = seconds;
    m_pill.setIsPeekHovered(false);
    m_pill.setDisplayState(NotchDisplayState::peeking);
    schedulePeekExpiry();
}

void PillWaking::schedulePeekExpiry()
{
    m_peekTask.cancel();
    const double seconds = std::max(m_peekRemaining, CueWaking::shortestWaitSeconds);
    m_peekDeadline = m_clock.now().addMSecs(qint64(seconds * 1000));
    m_peekTask.schedule(DelayedAction::Seconds(seconds), [this] { finishPeek(); });
}

void PillWaking::finishPeek()
{
    if (m_pill.displayState() != NotchDisplayState::peeking)
        return;
    m_peekDeadline.reset();
    m_pill.setIsPeekHovered(false);
    m_pill.setDisplayState(NotchDisplayState::hidden);
    m_pill.setIsCaptureHint(false);
    refreshForCurrentContext();
}

void PillWaking::setPeekHovered(bool hovered)
{
    if (m_pill.displayState() != NotchDisplayState::peeking)
        return;
    m_pill.setIsPeekHovered(hovered);
    if (!hovered) {
        if (!m_peekTask.isPending())
            schedulePeekExpiry();
        return;
    }
    if (m_peekDeadline) {
        // Never more than the countdown had: a wall clock set back must not stretch the peek.
        const double running = std::max(m_peekRemaining, CueWaking::shortestWaitSeconds);
        const double left = double(m_clock.now().msecsTo(*m_peekDeadline)) / 1000.0;
        m_peekRemaining = std::clamp(left, CueWaking::shortestWaitSeconds, running);
    }
    m_peekDeadline.reset();
    m_peekTask.cancel();
}

void PillWaking::stopPeekCountdown()
{
    m_peekTask.cancel();
    m_peekDeadline.reset();
    m_pill.setIsPeekHovered(false);
}

void PillWaking::expandFromPeek()
{
    stopPeekCountdown();
    openFromPeek();
    if (m_pill.displayState() != NotchDisplayState::expanded)
        m_pill.setDisplayState(NotchDisplayState::expanded);
}

void PillWaking::showReminder(const Continuation& cue)
{
    if (!m_pill.presentedCueIDs().contains(cue.id))
        m_pill.setPresentedCueIDs({cue.id});
    m_pill.setReminder(cue);
    m_pill.setDisplayState(NotchDisplayState::expanded);
    m_pill.setState(
        NotchState::transition(m_pill.state(), NotchEvent{NotchEvent::ShowReminder{cue.id}}));
}

void PillWaking::showHistory()
{
    // The list is for reading and closing with the keyboard: it takes focus like a click.
    m_panel.requestInteractionFocus();
    m_pill.setDisplayState(NotchDisplayState::expanded);
    m_pill.setState(NotchState::transition(m_pill.state(), NotchEvent{NotchEvent::ShowHistory{}}));
}

} // namespace pinwell
