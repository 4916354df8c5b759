// The person's direct dealings with the pills and the owner's explicit requests: hover held off
// while a window comes forward, holds while a popup is up, which pill may expand or collapse,
// and the composer opened by a hot key, a menu, a link, a reused checklist or a dragged file;
// and who reacts to each request of the pill's controller.
#include "Eavesly/NotchGeometry.h"
#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/notch/NotchPanelController.h"
#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

namespace {

constexpr auto hoverResumeInterval = std::chrono::milliseconds(50);

} // namespace

bool NotchPanelController::requestPassivePeek()
{
    return showPassivePeek();
}

bool NotchPanelController::requestCaptureHintPeek()
{
    return showCaptureHintPeek();
}

// Both focus requests expand the active pill as a click does.
void NotchPanelController::requestInteractionFocus()
{
    if (auto* active = activePresenter())
        active->expand(eavesly::NotchExpandReason::click);
}

void NotchPanelController::requestTextFocus()
{
    requestInteractionFocus();
}

void NotchPanelController::beginReminderInteraction()
{
    beginInteractionHold();
}

void NotchPanelController::endReminderInteraction()
{
    endInteractionHold();
}

void NotchPanelController::collapseAndResumeHoverLater()
{
    m_hoverExpansionEnabled = false;
    applyPresenterSettings();
    hideUpdateNotice();
    m_model.dismiss();
    if (auto* active = activePresenter())
        active->collapse();
    m_hoverResume = m_environment.clock->makeTimer();
    m_hoverResume->setSingleShot(false);
    m_hoverResume->onTimeout = [this] { resumeHoverWhenPointerLeaves(); };
    m_hoverResume->start(hoverResumeInterval);
}

void NotchPanelController::resumeHoverWhenPointerLeaves()
{
    if (m_environment.pointer) {
        const eavesly::Point p = m_environment.pointer->location();
        for (const auto& [id, presenter] : m_surfaces.surfaces())
            if (auto rect = presenter->interactiveScreenRect();
                rect && eavesly::NotchGeometry::contains(*rect, p))
                return; // still resting on a pill: look again at the next tick
    }
    if (m_hoverResume)
        m_hoverResume->stop();
    m_hoverExpansionEnabled = true;
    applyPresenterSettings();
    presentUpdateNoticeIfPossible();
}

void NotchPanelController::beginInteractionHold()
{
    ++m_interactionHoldCount;
    for (const auto& [id, presenter] : m_surfaces.surfaces())
        presenter->setPointerDismissalSuppressed(true);
    applyPresenterSettings();
}

void NotchPanelController::endInteractionHold()
{
    m_interactionHoldCount = std::max(0, m_interactionHoldCount - 1);
    applyPresenterSettings();
    presentUpdateNoticeIfPossible();
}

bool NotchPanelController::allowsExpansion(const NotchDisplay& display,
                                           eavesly::NotchPresenter* presenter,
                                           eavesly::NotchExpandReason reason)
{
    if (!presenter || m_surfaces.surface(display.id) != presenter)
        return false;
    if (m_model.isCaptureHint() && reason == eavesly::NotchExpandReason::hover)
        return false;
    if (m_interactionHoldCount != 0 && m_surfaces.activeID() != display.id)
        return false;
    const bool opening = reason != eavesly::NotchExpandReason::programmatic &&
                         presenter->phase() != eavesly::NotchPhase::expanded;
    if (opening)
        deferUpdateNoticeForCueExpansion();
    if (!m_surfaces.activate(display.id))
        return false;
    if (m_updateNotice && !m_updateNotice->isPresented() && m_updateNotice->awaitsCueExpansion())
        m_updateNotice->setAwaitsCueExpansion(false);
    if (opening && !noticePresented())
        m_model.stageLinkCapture();
    // The pill opens what it peeks on a later turn: until then the peek must not run out and
    // put the pill to rest under the person's click.
    if (opening && presenter->phase() == eavesly::NotchPhase::peeking)
        m_model.pillWaking().setPeekHovered(true);
    refreshPresenterConfigurations();
    return true;
}

bool NotchPanelController::allowsOutsideClickDismissal(const NotchDisplay& display,
                                                       eavesly::Point click)
{
    // A click on another display's pill never collapses this one.
    for (const auto& [id, presenter] : m_surfaces.surfaces())
        if (id != display.id)
            if (auto rect = presenter->interactiveScreenRect();
                rect && eavesly::NotchGeometry::contains(*rect, click))
                return false;
    return true;
}

bool NotchPanelController::openFileComposerForDrag(const NotchDisplay& display)
{
    if (m_preferences.isPaused())
        return false;
    const auto& checklist = m_model.checklist().checklistDrafts();
    if (!m_model.drafts().noteDraft().isEmpty() || !m_model.drafts().linkDraft().isEmpty() ||
        std::any_of(checklist.begin(), checklist.end(),
                    [](const QString& row) { return !row.isEmpty(); }) ||
        m_model.drafts().fileDraftURL())
        return false;
    if (!m_surfaces.activate(display.id))
        return false;
    m_explicitCapturePresented = true;
    m_model.openComposer(m_model.currentContext(), false);
    m_model.selectComposerType(AttachmentType::file);
    applyPresenterSettings();
    return true;
}

void NotchPanelController::openComposer(const PinwellContext& place)
{
    if (m_preferences.isPaused() || m_onboardingIsPresented)
        return;
    m_explicitCapturePresented = true;
    syncSurfaces();
    deferUpdateNoticeForCueExpansion();
    activateDisplayOf(place.displayIdentifier);
    m_model.openComposer(place, true);
    if (auto* active = activePresenter())
        active->expand(m_model.captureResolution().isResolvingCaptureContext()
                           ? eavesly::NotchExpandReason::programmatic
                           : eavesly::NotchExpandReason::click);
}

void NotchPanelController::openComposerWithChecklist(const QUuid& cueID)
{
    if (m_preferences.isPaused() || m_onboardingIsPresented) {
        m_model.cues().setOperationError(
            QStringLiteral("Resume Pinwell and finish setup before using this checklist again."));
        return;
    }
    if (!m_model.openComposerWithChecklist(cueID))
        return;
    m_explicitCapturePresented = true;
    syncSurfaces();
    deferUpdateNoticeForCueExpansion();
    activateDisplayOf(m_model.captureContextForComposer().displayIdentifier);
    if (auto* active = activePresenter())
        active->expand(eavesly::NotchExpandReason::click);
}

} // namespace pinwell
