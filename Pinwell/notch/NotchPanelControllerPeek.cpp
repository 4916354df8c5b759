// Peeks: a passive peek only once the active pill has been on screen long enough, retried a few
// times; held back for a moment after a wake, a new workspace or an application switch.
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/notch/NotchPanelController.h"
#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

bool NotchPanelController::peeksAllowed() const
{
    return !m_onboardingIsPresented && m_preferences.showNotch() && !m_preferences.isPaused() &&
           m_preferences.contextPeeks();
}

bool NotchPanelController::showPassivePeek()
{
    if (!peeksAllowed())
        return false;
    // The notice yields and the active display is settled before the presenter is fetched, since
    // the move can make another pill the active one.
    deferUpdateNoticeForCueExpansion();
    moveToContextDisplay();
    refreshPresenterConfigurations();
    eavesly::NotchPresenter* presenter = activePresenter();
    bool visible = false;
    if (presenter && presenter->isInstalled()) {
        // Comes before the visibility is read, so that the answer is about the window the peek
        // will use.
        presenter->preparePeekWindow();
        visible = presenter->isPresentationVisible();
    }
    const std::optional<const eavesly::NotchPresenter*> identity =
        presenter ? std::optional<const eavesly::NotchPresenter*>(presenter) : std::nullopt;
    if (m_peekReadiness.allowsPeek(identity, visible, uptime())) {
        if (showPeekOnActiveSurface(true, true)) {
            resetPeekRetries();
            return true;
        }
        // The peek was refused or cannot be seen, so the pill is closed again before the retry.
        presenter->collapse();
    }
    schedulePeekRetry();
    return false;
}

bool NotchPanelController::showCaptureHintPeek()
{
    // A hint gives way to a notice or an open menu, where a passive peek defers the notice. A
    // refused hint is not retried.
    if (m_onboardingIsPresented || noticeRendered() || m_interactionHoldCount != 0 ||
        !m_contextInteractionAllowed || !peeksAllowed())
        return false;
    moveToContextDisplay();
    refreshPresenterConfigurations();
    return showPeekOnActiveSurface(true, false);
}

bool NotchPanelController::showPeekOnActiveSurface(bool interactive, bool requireVisible)
{
    eavesly::NotchPresenter* presenter = activePresenter();
    if (!presenter || !presenter->isInstalled())
        return false;
    if (presenter->phase() == eavesly::NotchPhase::peeking &&
        (!requireVisible || presenter->isPresentationVisible()))
        return true;
    presenter->showPeek(interactive);
    // The presenter may decline, so success is read from its phase.
    if (presenter->phase() != eavesly::NotchPhase::peeking)
        return false;
    return !requireVisible || presenter->isPresentationVisible();
}

void NotchPanelController::schedulePeekRetry()
{
    // A retry already under way is left to run, so a burst of refusals uses up one attempt and not
    // several.
    if ((m_peekRetry && m_peekRetry->isActive()) || m_peekRetriesRemaining < 1 || !m_hasStarted ||
        !peeksAllowed() || m_model.displayState() == NotchDisplayState::expanded)
        return;
    --m_peekRetriesRemaining;
    if (!m_peekRetry) {
        m_peekRetry = m_environment.clock->makeTimer();
        m_peekRetry->setSingleShot(true);
        // Asks the model to look at the context again instead of repeating the peek, since the cue
        // may no longer apply.
        m_peekRetry->onTimeout = [this] { m_model.pillWaking().refreshForCurrentContext(); };
    }
    // A retry never ends inside the block after a switch, where it could only be refused.
    const auto delay = std::chrono::duration<double>(m_peekReadiness.retryDelay(uptime()));
    // Rounded up: 0.2504 seconds becomes 251 milliseconds, where 250 would fire just before the
    // delay is over.
    m_peekRetry->start(std::chrono::ceil<std::chrono::milliseconds>(delay));
}

void NotchPanelController::resetPeekRetries()
{
    if (m_peekRetry)
        m_peekRetry->stop();
    m_peekRetriesRemaining = 3;
}

void NotchPanelController::handleWake()
{
    // The block is set first, so that peeks prompted by the sync already meet it.
    handleApplicationActivation();
    syncSurfaces();
}

void NotchPanelController::handleApplicationActivation()
{
    m_peekReadiness.blockFrom(uptime());
    // Each switch restores the full count; scheduling a retry right after takes it from 3 to 2.
    m_peekRetriesRemaining = 3;
    schedulePeekRetry();
}

void NotchPanelController::handleOcclusionChange(quint64 window)
{
    eavesly::NotchPresenter* presenter = activePresenter();
    // An empty window number equals no window, so a pill without one is passed over.
    if (!presenter || presenter->presentationWindowNumber() != window)
        return;
    m_peekRetriesRemaining = 3;
    schedulePeekRetry();
}

} // namespace pinwell
