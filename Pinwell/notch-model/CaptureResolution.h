#pragma once

#include "Pinwell/model/AppContextProfile.h"
#include "Pinwell/model/PinwellContext.h"
#include "Pinwell/notch-model/DelayedAction.h"
#include "Platform/Clock.h"

#include <QObject>
#include <QUuid>
#include <functional>
#include <qcoro/qcorotask.h>

namespace pinwell {

class PillState;
class PlaceQueries;

// The capture-time read of places that must be read again when the composer opens (a file
// manager's selection, a design tool's project), retried a few times on the clock while the
// person types. A read belongs to one opening of the composer: a new opening, a dismissal or a
// collapse ends it. Main thread only.
class CaptureResolution : public QObject {
    Q_OBJECT

    Q_PROPERTY(bool isResolvingCaptureContext READ isResolvingCaptureContext NOTIFY
                   isResolvingCaptureContextChanged)

public:
    static constexpr double captureReadRetrySeconds = 0.15;
    static constexpr int captureReadRetries = 3;

    // Owned by whoever builds the resolution and outliving it.
    struct Services {
        platform::Clock& clock;
        // The place in front and whether the pill is expanded.
        const PillState& pill;
        // The opening of the composer now.
        std::function<QUuid()> opening;
    };

    explicit CaptureResolution(Services services, QObject* parent = nullptr);
    ~CaptureResolution() override;

    // Until set, nothing is read.
    void setPlaceQueries(PlaceQueries* places) { m_places = places; }

    bool isResolvingCaptureContext() const { return m_isResolving; }
    // The front application changed before the read ended: the place is not known.
    bool captureResolutionAborted() const { return m_aborted; }
    void clearAbort() { m_aborted = false; }

    // Reads the place the composer opened as `openingID` at, until it meets `profile`.
    void start(const AppContextProfile& profile, const PinwellContext& placeAtOpen,
               const QUuid& openingID);
    // Ends the read under way; its answers are dropped.
    void cancel();

signals:
    void isResolvingCaptureContextChanged();
    // A read began.
    void started();
    // The place was read and meets the requirement.
    void resolved(const PinwellContext& place);
    // No read met the requirement.
    void gaveUp(const AppContextProfile& profile);

private:
    QCoro::Task<void> read(AppContextProfile profile, PinwellContext placeAtOpen, QUuid openingID,
                           int attempt, quint64 generation);
    void finish(const QUuid& openingID);
    void setResolving(bool value);

    const PillState& m_pill;
    std::function<QUuid()> m_opening;
    PlaceQueries* m_places = nullptr;
    bool m_isResolving = false;
    bool m_aborted = false;
    DelayedAction m_task;
    quint64 m_generation = 0;
};

} // namespace pinwell
