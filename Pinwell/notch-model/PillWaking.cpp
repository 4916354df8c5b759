// The place in front as the context feed reports it, the return to rest, and the locked session.
#include "PillWaking.h"

#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueWaking.h"
#include "Pinwell/notch-model/PillState.h"
#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

namespace {

// The same place as the pill shows it: every field but the dates of the sighting.
bool isSamePlace(const PinwellContext& observed, const PinwellContext& current)
{
    PinwellContext undated = observed;
    undated.createdAt = current.createdAt;
    undated.lastSeenAt = current.lastSeenAt;
    return undated == current;
}

} // namespace

PillWaking::PillWaking(Services services, QObject* parent)
    : QObject(parent), m_pill(services.pill), m_waking(services.waking), m_cues(services.cues),
      m_saving(services.saving), m_preferences(services.preferences), m_panel(services.panel),
      m_clock(services.clock), m_playSound(std::move(services.playSound)),
      m_localize(std::move(services.localize)), m_dismiss(std::move(services.dismiss)),
      m_openComposer(std::move(services.openComposer)), m_peekTask(m_clock),
      m_restRefreshTask(m_clock)
{
}

PillWaking::~PillWaking() = default;

void PillWaking::observe(const ContextObservation& observation)
{
    m_waking.observe(observation);
    const bool follows = observation.reliability != ContextObservation::Reliability::unavailable &&
                         !observation.isExcluded && !m_preferences.isPaused();
    if (follows && !isSamePlace(observation.context, m_pill.currentContext()))
        m_pill.setCurrentContext(observation.context);
}

void PillWaking::rest()
{
    m_peekTask.cancel();
    m_peekDeadline.reset();
    m_pill.setIsPeekHovered(false);
    m_pill.setDisplayState(NotchDisplayState::hidden);
    m_pill.setState(NotchState{NotchState::Sleeping{m_cues.hasPendingContinuations()}});
    m_restRefreshTask.schedule(DelayedAction::Seconds(0), [this] {
        if (m_pill.displayState() == NotchDisplayState::hidden)
            refreshForCurrentContext();
    });
}

void PillWaking::setSessionLocked(bool locked)
{
    if (m_sessionLocked == locked)
        return;
    m_sessionLocked = locked;
    // Reminders held while the screen was locked wake now that someone can see them.
    if (!locked)
        refreshForCurrentContext();
}

void PillWaking::playReturnSound()
{
    if (m_preferences.contextReturnSound() && m_playSound)
        m_playSound(m_preferences.cueReturnSound());
}

} // namespace pinwell
