#include "PillState.h"

namespace pinwell {

PillState::PillState(QObject* parent) : QObject(parent)
{
}

PillState::~PillState() = default;

template <typename T> void PillState::publish(T& field, const T& value, void (PillState::*signal)())
{
    if (field == value)
        return;
    field = value;
    emit(this->*signal)();
}

void PillState::setState(const NotchState& state)
{
    publish(m_state, state, &PillState::stateChanged);
}

void PillState::setDisplayState(NotchDisplayState state)
{
    publish(m_displayState, state, &PillState::displayStateChanged);
}

void PillState::setCurrentContext(const PinwellContext& place)
{
    publish(m_currentContext, place, &PillState::currentContextChanged);
}

void PillState::setPresentedCueIDs(const QList<QUuid>& ids)
{
    publish(m_presentedCueIDs, ids, &PillState::presentedCueIDsChanged);
}

void PillState::setReminder(const std::optional<Continuation>& cue)
{
    publish(m_reminder, cue, &PillState::reminderChanged);
}

void PillState::setContextMatch(const ContextMatch& match)
{
    publish(m_contextMatch, match, &PillState::contextMatchChanged);
}

void PillState::setTrayCueCount(int count)
{
    publish(m_trayCueCount, count, &PillState::trayCueCountChanged);
}

void PillState::setIsPeekHovered(bool value)
{
    publish(m_isPeekHovered, value, &PillState::isPeekHoveredChanged);
}

void PillState::setIsCaptureHint(bool value)
{
    publish(m_isCaptureHint, value, &PillState::isCaptureHintChanged);
}

} // namespace pinwell
