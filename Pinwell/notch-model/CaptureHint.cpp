#include "CaptureHint.h"

#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/PanelRequests.h"
#include "Pinwell/notch-model/PillState.h"
#include "Pinwell/notch-model/PillWaking.h"
#include "Pinwell/notch-model/SaveStatus.h"
#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

namespace {

constexpr qint64 occasionalHintSeconds = 3600;

} // namespace

CaptureHint::CaptureHint(Services services, QObject* parent)
    : QObject(parent), m_preferences(services.preferences), m_clock(services.clock),
      m_pill(services.pill), m_saving(services.saving), m_cues(services.cues),
      m_panel(services.panel), m_pillWaking(services.pillWaking),
      m_composerHoldsDraft(std::move(services.composerHoldsDraft))
{
}

CaptureHint::~CaptureHint() = default;

void CaptureHint::evaluate(const ContextObservation& observation)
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
            m_browserVisit.reset();
            m_origin.reset();
        }
        return;
    }
    if (m_browserVisit && m_browserVisit->url == *address &&
        m_browserVisit->context.applicationId == place.applicationId) {
        m_browserVisit->context = place;
        return;
    }

    const std::optional<Visit> left = m_browserVisit;
    const QDateTime now = m_clock.now();
    m_browserVisit = Visit{place, *address, now};
    m_origin.reset();
    if (!left || left->context.applicationId != place.applicationId ||
        observation.applicationDidChange)
        return;
    const qint64 dwell = qint64(rawValue(m_preferences.captureHintDwell())) * 60;
    if (left->since.msecsTo(now) < dwell * 1000)
        return;
    m_origin = left->context;
    if (!show(false))
        m_origin.reset();
}

bool CaptureHint::show(bool preview)
{
    const PinwellPreferences& preferences = m_preferences;
    if (!preferences.captureHintEnabled() || !preferences.showNotch() ||
        !preferences.contextPeeks() || preferences.isPaused())
        return false;
    if (m_pill.displayState() != NotchDisplayState::hidden || m_saving.isSaving() ||
        !m_cues.busyContinuationIDs().isEmpty() || m_saving.failedSave())
        return false;
    if (m_composerHoldsDraft && m_composerHoldsDraft())
        return false;
    if (m_pill.state().kind() != NotchState::Kind::sleeping)
        return false;
    if (preview) {
        m_origin.reset();
    } else {
        if (preferences.captureHintFrequency() == CaptureHintFrequency::occasionally) {
            const auto last = preferences.captureHintLastShown();
            if (last && last->secsTo(m_clock.now()) < occasionalHintSeconds)
                return false;
        } else if (m_shownThisSession) {
            return false;
        }
        if (!m_origin)
            return false;
    }
    if (!m_panel.requestCaptureHintPeek())
        return false;
    m_pill.setReminder(std::nullopt);
    m_pill.setPresentedCueIDs({});
    m_pill.setIsCaptureHint(true);
    if (!preview) {
        m_shownThisSession = true;
        m_preferences.setCaptureHintLastShown(m_clock.now());
    }
    m_pillWaking.startPeek(peekSeconds);
    return true;
}

} // namespace pinwell
