// The capture-time read of places that must be read again when the composer opens (a file
// manager's selection, a design tool's project), retried a few times while the user types.
#include "NotchViewModel.h"

#include <QPointer>

namespace pinwell {

void NotchViewModel::startCaptureContextResolution(const AppContextProfile& profile,
                                                   const PinwellContext& placeAtOpen,
                                                   const QUuid& openingID)
{
    if (!m_places)
        return;
    setIsResolvingCaptureContext(true);
    setValidationMessage(std::nullopt);
    m_captureResolutionTask.cancel();
    const quint64 generation = ++m_captureResolutionGeneration;
    readCaptureContext(profile, placeAtOpen, openingID, 0, generation);
}

QCoro::Task<void> NotchViewModel::readCaptureContext(AppContextProfile profile,
                                                     PinwellContext placeAtOpen, QUuid openingID,
                                                     int attempt, quint64 generation)
{
    QPointer<NotchViewModel> self(this);
    const auto stillCurrent = [&] {
        return self && self->m_captureResolutionGeneration == generation &&
               self->m_captureSessionID == openingID &&
               self->m_pill.displayState() == NotchDisplayState::expanded;
    };
    if (!stillCurrent() || !m_places) {
        if (self)
            finishCaptureContextResolution(openingID);
        co_return;
    }

    PlaceQueries* places = m_places;
    const std::optional<PinwellContext> resolved =
        co_await places->requestCaptureContextRefresh(placeAtOpen);
    if (!self)
        co_return;
    if (m_captureResolutionGeneration != generation || !stillCurrent()) {
        finishCaptureContextResolution(openingID);
        co_return;
    }

    const auto& application = placeAtOpen.applicationId;
    if (m_pill.currentContext().applicationId != application ||
        (resolved && resolved->applicationId != application)) {
        m_captureResolutionAborted = true;
        finishCaptureContextResolution(openingID);
        co_return;
    }
    if (resolved && meetsCaptureRequirement(*resolved, profile)) {
        setCaptureContext(*resolved);
        m_pill.setCurrentContext(*resolved);
        setValidationMessage(std::nullopt);
        finishCaptureContextResolution(openingID);
        co_return;
    }
    if (attempt >= captureReadRetries) {
        setValidationMessage(captureRequirementText(profile));
        finishCaptureContextResolution(openingID);
        co_return;
    }

    // The next read follows a short wait on the clock; a new opening, a dismissal or a collapse
    // cancels the wait or makes the next read end at once.
    m_captureResolutionTask.schedule(
        DelayedAction::Seconds(captureReadRetrySeconds),
        [self, profile, placeAtOpen, openingID, attempt, generation] {
            if (self)
                self->readCaptureContext(profile, placeAtOpen, openingID, attempt + 1, generation);
        });
}

void NotchViewModel::finishCaptureContextResolution(const QUuid& openingID)
{
    if (m_captureSessionID == openingID)
        setIsResolvingCaptureContext(false);
}

} // namespace pinwell
