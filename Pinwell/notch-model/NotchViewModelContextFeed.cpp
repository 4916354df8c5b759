// The context feed: every observation of the place in front, and the return to rest.
#include "NotchViewModel.h"

#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

namespace {

// The same place as the notch shows it: every field but the dates of the sighting.
bool isSamePlace(const PinwellContext& observed, const PinwellContext& current)
{
    PinwellContext undated = observed;
    undated.createdAt = current.createdAt;
    undated.lastSeenAt = current.lastSeenAt;
    return undated == current;
}

} // namespace

void NotchViewModel::applyContextObservation(const ContextObservation& observation)
{
    m_waking->observe(observation);
    const bool follows = observation.reliability != ContextObservation::Reliability::unavailable &&
                         !observation.isExcluded && !m_preferences.isPaused();
    if (follows && !isSamePlace(observation.context, m_pill.currentContext()))
        m_pill.setCurrentContext(observation.context);
    m_linkAutofill->rememberPreference(m_pill.currentContext());
    refreshForCurrentContext();
    evaluateCaptureHint(observation);
}

void NotchViewModel::dismiss()
{
    setLeaveItThereConfirmation(std::nullopt);
    m_drafts->setShowsFileShelf(false);
    m_pill.setIsCaptureHint(false);
    m_captureHintOrigin.reset();
    m_captureResolutionTask.cancel();
    ++m_captureResolutionGeneration;
    setIsResolvingCaptureContext(false);
    m_captureSessionID = QUuid::createUuid();
    m_peekTask.cancel();
    m_saveConfirmationTask.cancel();
    m_peekDeadline.reset();
    m_pill.setIsPeekHovered(false);
    m_pill.setDisplayState(NotchDisplayState::hidden);
    m_pill.setState(NotchState{NotchState::Sleeping{m_cues->hasPendingContinuations()}});
    setValidationMessage(std::nullopt);
    // Cues that returned while the notch was busy wake once the current event is done, unless
    // the notch was shown again in the meantime.
    m_dismissRefreshTask.schedule(DelayedAction::Seconds(0), [this] {
        if (m_pill.displayState() == NotchDisplayState::hidden)
            refreshForCurrentContext();
    });
}

void NotchViewModel::setSessionLocked(bool locked)
{
    if (m_sessionLocked == locked)
        return;
    m_sessionLocked = locked;
    // Reminders held while the screen was locked wake now that someone can see them.
    if (!locked)
        refreshForCurrentContext();
}

} // namespace pinwell
