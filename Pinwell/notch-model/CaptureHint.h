#pragma once

#include "Pinwell/context/ContextObservation.h"
#include "Pinwell/model/PinwellContext.h"
#include "Platform/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace pinwell {

class CueOperations;
class PanelRequests;
class PillState;
class PillWaking;
class PinwellPreferences;
class SaveStatus;

// The capture hint: after a page in a browser was read for a while and the person moves on to
// another page in the same browser, the pill offers for a few seconds to leave a cue for the
// page just left. Shown at most once a session, or once an hour when the setting says
// "occasionally"; never over a draft, a save, work on a cue or an open pill. Opening the composer
// from it stays the pill's. Main thread only.
class CaptureHint : public QObject {
    Q_OBJECT

public:
    static constexpr double peekSeconds = 6.04;

    // Owned by whoever builds the hint and outliving it.
    struct Services {
        PinwellPreferences& preferences;
        platform::Clock& clock;
        PillState& pill;
        SaveStatus& saving;
        CueOperations& cues;
        PanelRequests& panel;
        PillWaking& pillWaking;
        // Whether the composer holds a draft of any kind.
        std::function<bool()> composerHoldsDraft;
    };

    explicit CaptureHint(Services services, QObject* parent = nullptr);
    ~CaptureHint() override;

    // Every observation of the place in front: follows the page being read, and offers the hint
    // for the page left once the person moves to another page in the same browser.
    void evaluate(const ContextObservation& observation);
    // Shows the hint in the pill's peek when nothing stands in its way; a preview (from the
    // settings) ignores how often it may show and needs no page left.
    bool show(bool preview);
    // The page the hint offers to leave a cue at.
    const std::optional<PinwellContext>& origin() const { return m_origin; }
    void forgetOrigin() { m_origin.reset(); }

private:
    struct Visit {
        PinwellContext context;
        QString url;
        QDateTime since;
    };

    PinwellPreferences& m_preferences;
    platform::Clock& m_clock;
    PillState& m_pill;
    SaveStatus& m_saving;
    CueOperations& m_cues;
    PanelRequests& m_panel;
    PillWaking& m_pillWaking;
    std::function<bool()> m_composerHoldsDraft;

    std::optional<Visit> m_browserVisit;
    std::optional<PinwellContext> m_origin;
    bool m_shownThisSession = false;
};

} // namespace pinwell
