/*
 * Holds the values the pill shows and announces each one separately. Every setter passes its field
 * and signal to publishChange, which compares first, then writes, then emits, so a directly
 * connected slot already reads the new value and an equal value stays silent. No setter touches
 * another field: a caller changing several values lets observers run in between, so the order of
 * its calls matters.
 */
#include "PillState.h"

namespace pinwell {

PillState::PillState(QObject* parent) : QObject(parent)
{
}

PillState::~PillState() = default;

void PillState::setState(const NotchState& state)
{
    publishChange(*this, m_state, state, &PillState::stateChanged);
}

void PillState::setDisplayState(NotchDisplayState state)
{
    publishChange(*this, m_displayState, state, &PillState::displayStateChanged);
}

void PillState::setCurrentContext(const PinwellContext& place)
{
    publishChange(*this, m_currentContext, place, &PillState::currentContextChanged);
}

void PillState::setPresentedCueIDs(const QList<QUuid>& ids)
{
    publishChange(*this, m_presentedCueIDs, ids, &PillState::presentedCueIDsChanged);
}

void PillState::setReminder(const std::optional<Continuation>& cue)
{
    publishChange(*this, m_reminder, cue, &PillState::reminderChanged);
}

void PillState::setContextMatch(const ContextMatch& match)
{
    publishChange(*this, m_contextMatch, match, &PillState::contextMatchChanged);
}

void PillState::setTrayCueCount(int count)
{
    publishChange(*this, m_trayCueCount, count, &PillState::trayCueCountChanged);
}

void PillState::setIsPeekHovered(bool value)
{
    publishChange(*this, m_isPeekHovered, value, &PillState::isPeekHoveredChanged);
}

void PillState::setIsCaptureHint(bool value)
{
    publishChange(*this, m_isCaptureHint, value, &PillState::isCaptureHintChanged);
}

} // namespace pinwell
