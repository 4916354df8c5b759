// The capture hint: after a page was read for a while and the user moves to another page in
// the same browser, the notch offers to leave a cue for the page just left.
#include "NotchViewModel.h"

#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

namespace {

constexpr qint64 occasionalHintSeconds = 3600;

} // namespace

void NotchViewModel::evaluateCaptureHint(const ContextObservation& observation)
{
    if (m_pill.isCaptureHint())
        return;
    const PinwellContext& place = observation.context;
    std::optional<QString> address;
    if (m_preferences.captureHintEnabled() && !m_preferences.isPaused() &&
        observation.reliability == ContextObservation::Reliability::reliable &&
        !observation.isExcluded && !observation.isSelfInteraction &&
        BrowserPageContext::isSupportedBrowser(place.applicationId))
        if (const auto page = BrowserPageContext::from(place))
            address = page->normalizedURLString;
    if (!address) {
        if (!observation.isSelfInteraction) {
            m_captureHintBrowserVisit.reset();
            m_captureHintOrigin.reset();
        }
        return;
    }
    if (m_captureHintBrowserVisit && m_captureHintBrowserVisit->url == *address &&
        m_captureHintBrowserVisit->context.applicationId == place.applicationId) {
        m_captureHintBrowserVisit->context = place;
        return;
    }

    const std::optional<CaptureHintVisit> left = m_captureHintBrowserVisit;
    m_captureHintBrowserVisit = CaptureHintVisit{place, *address, now()};
    m_captureHintOrigin.reset();
    if (!left || left->context.applicationId != place.applicationId ||
        observation.applicationDidChange)
        return;
    const qint64 dwell = qint64(rawValue(m_preferences.captureHintDwell())) * 60;
    if (left->since.msecsTo(now()) < dwell * 1000)
        return;
    m_captureHintOrigin = left->context;
    if (!showCaptureHint(false))
        m_captureHintOrigin.reset();
}

bool NotchViewModel::showCaptureHint(bool preview)
{
    const PinwellPreferences& preferences = m_preferences;
    if (!preferences.captureHintEnabled() || !preferences.showNotch() ||
        !preferences.contextPeeks() || preferences.isPaused())
        return false;
    if (m_pill.displayState() != NotchDisplayState::hidden || m_saving->isSaving() ||
        !m_cues->busyContinuationIDs().isEmpty() || m_saving->failedSave())
        return false;
    if (!m_drafts->noteDraft().isEmpty() || !m_drafts->linkDraft().isEmpty() ||
        !m_drafts->linkMessageDraft().isEmpty() || composerHasDraft(AttachmentType::checklist) ||
        m_drafts->fileDraftURL())
        return false;
    if (m_pill.state().kind() != NotchState::Kind::sleeping)
        return false;
    if (preview) {
        m_captureHintOrigin.reset();
    } else {
        if (preferences.captureHintFrequency() == CaptureHintFrequency::occasionally) {
            const auto last = preferences.captureHintLastShown();
            if (last && last->secsTo(now()) < occasionalHintSeconds)
                return false;
        } else if (m_captureHintShownThisSession) {
            return false;
        }
        if (!m_captureHintOrigin)
            return false;
    }
    if (!m_panelRequests.requestCaptureHintPeek())
        return false;
    m_pill.setReminder(std::nullopt);
    m_pill.setPresentedCueIDs({});
    m_pill.setIsCaptureHint(true);
    if (!preview) {
        m_captureHintShownThisSession = true;
        m_preferences.setCaptureHintLastShown(now());
    }
    m_pillWaking->startPeek(captureHintPeekSeconds);
    return true;
}

void NotchViewModel::openComposerFromCaptureHint()
{
    if (m_pill.displayState() != NotchDisplayState::peeking)
        return;
    if (m_pill.isCaptureHint()) {
        const PinwellContext origin = m_captureHintOrigin.value_or(m_pill.currentContext());
        const PinwellContext inFront = m_pill.currentContext();
        m_pill.setIsCaptureHint(false);
        m_openingCaptureHintOrigin = true;
        openComposer(origin, false);
        m_openingCaptureHintOrigin = false;
        m_pill.setCurrentContext(inFront);
        m_panelRequests.requestInteractionFocus();
        m_panelRequests.requestTextFocus();
        return;
    }
    m_pillWaking->stopPeekCountdown();
    m_panelRequests.requestInteractionFocus();
    m_pill.setDisplayState(NotchDisplayState::expanded);
}

} // namespace pinwell
