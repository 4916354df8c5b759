// The update notice in the pill: shown only when the pill is completely idle, and yielding
// whenever a cue needs the pill.
#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/notch/NotchPanelController.h"
#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

// Rendered and presented are separate: hideUpdateNotice clears only the second, so the text is
// still in place while the pill closes.
bool NotchPanelController::noticeRendered() const
{
    return m_updateNotice && m_updateNotice->rendered().has_value();
}

bool NotchPanelController::noticePresented() const
{
    return m_updateNotice && m_updateNotice->isPresented();
}

// Stricter than notchVisible: an explicit capture does not count, so with showNotch off the notice
// stays away even while a composer is open.
bool NotchPanelController::canPresentInNotch() const
{
    const eavesly::NotchPresenter* active = activePresenter();
    return m_hasStarted && m_preferences.showNotch() && !m_preferences.isPaused() &&
           !m_onboardingIsPresented && active && active->isInstalled();
}

void NotchPanelController::presentUpdateNoticeIfPossible()
{
    if (!m_updateNotice)
        return;
    UpdateNotchNotice& notice = *m_updateNotice;
    // A notice that is rendered but no longer presented, with nothing from the model to show,
    // leaves the pill without a purpose, so it closes.
    if (!notice.isPresented() && notice.rendered() &&
        m_model.displayState() == NotchDisplayState::hidden)
        if (auto* active = activePresenter())
            active->collapse();
    const bool offer = notice.pending() && !notice.isPresented() && canPresentInNotch() &&
                       m_contextInteractionAllowed && m_hoverExpansionEnabled &&
                       m_interactionHoldCount == 0;
    if (offer) {
        // A cue that returns here takes the pill first.
        m_model.pillWaking().refreshForCurrentContext();
        // Read only now, because the refresh above can wake a cue or change the active pill. For
        // the same reason the conditions of the offer are all tested again.
        eavesly::NotchPresenter* active = activePresenter();
        const bool idle =
            m_model.state().kind() == NotchState::Kind::sleeping && canPresentInNotch() &&
            m_contextInteractionAllowed && m_hoverExpansionEnabled && m_interactionHoldCount == 0 &&
            !m_model.saving().isSaving() && m_model.cues().busyContinuationIDs().isEmpty() &&
            m_model.displayState() == NotchDisplayState::hidden && active &&
            active->phase() == eavesly::NotchPhase::collapsed && !notice.isPresented() &&
            notice.pending();
        if (idle) {
            // Content and flag are set before the pill expands, so that it is sized for the notice
            // and handlePhaseChange finds it rendered and leaves the model alone.
            notice.setRendered(notice.pending());
            notice.setIsPresented(true);
            refreshPointerDismissalSuppression();
            refreshPresenterConfigurations();
            active->expand(eavesly::NotchExpandReason::programmatic);
        }
    }
    refreshPointerDismissalSuppression();
}

void NotchPanelController::hideUpdateNotice()
{
    if (!m_updateNotice || !m_updateNotice->isPresented())
        return;
    // Cleared before the collapse, so that handlePhaseChange does not count it as a dismissal.
    m_updateNotice->setIsPresented(false);
    refreshPointerDismissalSuppression();
    if (auto* active = activePresenter())
        active->collapse();
}

void NotchPanelController::deferUpdateNoticeForCueExpansion()
{
    if (!noticeRendered())
        return;
    if (auto* active = activePresenter())
        active->collapse();
    // Sizes and pointer suppression are refreshed only after this, since they may depend on the
    // notice's state.
    m_updateNotice->deferForCueExpansion();
    refreshPointerDismissalSuppression();
    refreshPresenterConfigurations();
}

} // namespace pinwell
