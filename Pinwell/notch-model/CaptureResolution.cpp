#include "CaptureResolution.h"

#include "Pinwell/notch-model/PillState.h"
#include "Pinwell/notch-model/PlaceQueries.h"

#include <QPointer>

namespace pinwell {

CaptureResolution::CaptureResolution(Services services, QObject* parent)
    : QObject(parent), m_pill(services.pill), m_opening(std::move(services.opening)),
      m_task(services.clock)
{
}

CaptureResolution::~CaptureResolution() = default;

void CaptureResolution::setResolving(bool value)
{
    if (m_isResolving == value)
        return;
    m_isResolving = value;
    emit isResolvingCaptureContextChanged();
}

void CaptureResolution::cancel()
{
    m_task.cancel();
    ++m_generation;
    setResolving(false);
}

void CaptureResolution::start(const AppContextProfile& profile, const PinwellContext& placeAtOpen,
                              const QUuid& openingID)
{
    if (!m_places)
        return;
    setResolving(true);
    emit started();
    m_task.cancel();
    const quint64 generation = ++m_generation;
    read(profile, placeAtOpen, openingID, 0, generation);
}

QCoro::Task<void> CaptureResolution::read(AppContextProfile profile, PinwellContext placeAtOpen,
                                          QUuid openingID, int attempt, quint64 generation)
{
    QPointer<CaptureResolution> self(this);
    const auto stillCurrent = [&] {
        return self && self->m_generation == generation && self->m_opening() == openingID &&
               self->m_pill.displayState() == NotchDisplayState::expanded;
    };
    if (!stillCurrent() || !m_places) {
        if (self)
            finish(openingID);
        co_return;
    }

    PlaceQueries* places = m_places;
    const std::optional<PinwellContext> answer =
        co_await places->requestCaptureContextRefresh(placeAtOpen);
    if (!self)
        co_return;
    if (m_generation != generation || !stillCurrent()) {
        finish(openingID);
        co_return;
    }

    const auto& application = placeAtOpen.applicationId;
    if (m_pill.currentContext().applicationId != application ||
        (answer && answer->applicationId != application)) {
        m_aborted = true;
        finish(openingID);
        co_return;
    }
    if (answer && meetsCaptureRequirement(*answer, profile)) {
        emit resolved(*answer);
        finish(openingID);
        co_return;
    }
    if (attempt >= captureReadRetries) {
        emit gaveUp(profile);
        finish(openingID);
        co_return;
    }

    // The next read follows a short wait on the clock; a new opening, a dismissal or a collapse
    // cancels the wait or makes the next read end at once.
    m_task.schedule(DelayedAction::Seconds(captureReadRetrySeconds),
                    [self, profile, placeAtOpen, openingID, attempt, generation] {
                        if (self)
                            self->read(profile, placeAtOpen, openingID, attempt + 1, generation);
                    });
}

void CaptureResolution::finish(const QUuid& openingID)
{
    if (m_opening() == openingID)
        setResolving(false);
}

} // namespace pinwell
