#pragma once

#include "Eavesly/NotchEnvironment.h"
#include "Eavesly/NotchPresenter.h"
#include "Pinwell/notch-model/PanelRequests.h"
#include "Pinwell/notch/NotchSurfaceCoordinator.h"
#include "Pinwell/notch/NotchViewServices.h"
#include "Pinwell/notch/PeekReadiness.h"

#include <QObject>
#include <QSet>
#include <functional>
#include <memory>

namespace pinwell {

namespace platform {
class SystemEvents;
class Workspace;
} // namespace platform

class LanguageStore;
class NotchViewModel;
class PinwellCompactView;
class PinwellPreferences;
class UpdateNotchNotice;
struct PinwellContext;

using NotchSurfaces = NotchSurfaceCoordinator<eavesly::NotchPresenter, eavesly::NotchPhase>;

// Makes the pill follow the program's state on every chosen display: which displays carry a
// pill, which one is active, what each shows collapsed and expanded, and when the active one
// expands, peeks or collapses. The view model reaches the pills only through the requests this
// controller answers. Main thread only.
class NotchPanelController : public QObject, public PanelRequests {
    Q_OBJECT
public:
    struct Services {
        NotchViewModel& model;
        PinwellPreferences& preferences;
        LanguageStore& language;
        eavesly::NotchEnvironment environment;
        // The displays with their numbers and kinds, read afresh on every call.
        std::function<std::vector<NotchScreen>()> screens;
        // The software-update or what's-new notice, when the program has one.
        UpdateNotchNotice* updateNotice = nullptr;
        // What the views the pill shows read with.
        NotchViewServices views;
        // The desktop and the machine: a wake, a change of workspace and the displays coming
        // back on let a refused peek try again and bring the pills in line with the displays;
        // another application coming to the front holds peeks back for a moment.
        platform::Workspace* workspace = nullptr;
        platform::SystemEvents* systemEvents = nullptr;
    };

    explicit NotchPanelController(Services services, QObject* parent = nullptr);
    ~NotchPanelController() override;

    void setHasStarted(bool started) { m_hasStarted = started; }
    void setOnboardingIsPresented(bool presented) { m_onboardingIsPresented = presented; }
    void setContextInteractionAllowed(bool allowed) { m_contextInteractionAllowed = allowed; }

    void syncSurfaces();
    void applyPresenterSettings();
    // The light pass: only the sizes that follow the state and the display.
    void refreshPresenterConfigurations(bool animated = false);
    // Before a window comes forward: the pill closes, and hover opens it again only once the
    // pointer has left every pill.
    void collapseAndResumeHoverLater();
    bool hoverExpansionEnabled() const { return m_hoverExpansionEnabled; }
    // An explicit capture (hot key, menu, link): the composer opens on the place's display and
    // keeps the surfaces up even when the pill is switched off.
    void openComposer(const PinwellContext& place);
    void openComposerWithChecklist(const QUuid& cueID);
    bool explicitCapturePresented() const { return m_explicitCapturePresented; }

    // The model's request for a passive peek: granted once the active pill has been on screen
    // long enough; otherwise retried a few times.
    bool showPassivePeek();
    bool showCaptureHintPeek();
    // The machine woke, the workspace changed or another application came to the front.
    void handleWake();
    void handleApplicationActivation();
    // The pill window `window` was mapped, unmapped or exposed.
    void handleOcclusionChange(quint64 window);
    // Whether a refused peek will be asked for again, and how many more times it may be.
    bool hasPendingPeekRetry() const { return m_peekRetry && m_peekRetry->isActive(); }
    int peekRetriesRemaining() const { return m_peekRetriesRemaining; }

    // Menus, the custom-time picker and the file picker hold the pill open: while one is up,
    // hover does not expand another pill and the pointer leaving does not collapse this one.
    void beginInteractionHold();
    void endInteractionHold();
    int interactionHoldCount() const { return m_interactionHoldCount; }

    // What the pill's controller and its views ask of the panel
    // (NotchPanelControllerRequests.cpp).
    bool requestPassivePeek() override;
    bool requestCaptureHintPeek() override;
    void requestInteractionFocus() override;
    void requestTextFocus() override;
    void beginReminderInteraction() override;
    void endReminderInteraction() override;

    // The update notice takes the idle pill when it can, and yields whenever the pill is needed.
    bool canPresentInNotch() const;
    void presentUpdateNoticeIfPossible();
    void hideUpdateNotice();
    void deferUpdateNoticeForCueExpansion();

    NotchSurfaces& surfaces() { return m_surfaces; }
    eavesly::NotchPresenter* activePresenter() const;

    // The presenters' hooks, asked before a pill expands, before an outside click collapses it
    // and when a file drag reaches it.
    bool allowsExpansion(const NotchDisplay& display, eavesly::NotchPresenter* presenter,
                         eavesly::NotchExpandReason reason);
    bool allowsOutsideClickDismissal(const NotchDisplay& display, eavesly::Point click);
    bool openFileComposerForDrag(const NotchDisplay& display);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindModel();
    void followDesktop(platform::Workspace* workspace, platform::SystemEvents* systemEvents);
    std::vector<NotchDisplay> connectedDisplays() const;
    std::unique_ptr<eavesly::NotchPresenter> makePresenter(const NotchDisplay& display);
    NotchSurfaceContents contentsFor(const QString& id);
    QWidget* makeExpandedContent();
    // The collapsed view follows the pill's placement and housing.
    void applyCompactLayout(PinwellCompactView* view, const QString& id) const;
    void fitConfiguration(eavesly::NotchConfiguration& configuration, bool active, bool housing,
                          const QString& id) const;
    void applyBottomPlacementInsets(eavesly::NotchConfiguration& configuration,
                                    const QString& id) const;
    bool hasUsableHousing(const eavesly::NotchConfiguration& configuration,
                          const QString& id) const;
    void applyMotion();
    eavesly::NotchMotion currentMotion() const;
    bool pointerDismissalSuppressed(const QString& id) const;
    void refreshPointerDismissalSuppression();
    // What of the drafts the pills' settings depend on: whether there is any (the pill then
    // stays open when the pointer leaves) and how many checklist rows it grows to.
    struct DraftShape {
        bool any = false;
        qsizetype checklistRows = 0;
        bool operator==(const DraftShape&) const = default;
    };
    DraftShape draftShape() const;
    // A typed change of a draft re-applies the settings only when it changes their shape.
    void followDraftShape();
    bool notchVisible() const;
    bool peeksAllowed() const;
    bool noticeRendered() const;
    bool noticePresented() const;
    void moveToContextDisplay();
    void activateDisplayOf(const std::optional<QString>& displayKey);
    bool showPeekOnActiveSurface(bool interactive, bool requireVisible);
    void schedulePeekRetry();
    void resetPeekRetries();
    void resumeHoverWhenPointerLeaves();
    void handleDisplayStateChange();
    void handleStateChange();
    // An expanded composer takes the keyboard once its field is ready (the place may still be
    // being read); what the person types from its opening on is held for it.
    void holdKeysForComposer();
    void followContextDisplay();
    void handlePhaseChange(eavesly::NotchPresenter* presenter, eavesly::NotchPhase phase);
    void later(void (NotchPanelController::*operation)());
    double uptime() const;

    NotchViewModel& m_model;
    PinwellPreferences& m_preferences;
    LanguageStore& m_language;
    eavesly::NotchEnvironment m_environment;
    std::function<std::vector<NotchScreen>()> m_screens;
    UpdateNotchNotice* m_updateNotice;
    NotchViewServices m_views;
    NotchSurfaces m_surfaces;
    bool m_hasStarted = false;
    bool m_contextInteractionAllowed = true;
    bool m_onboardingIsPresented = false;
    bool m_hoverExpansionEnabled = true;
    bool m_explicitCapturePresented = false;
    std::optional<DraftShape> m_appliedDraftShape;
    PeekReadiness<const eavesly::NotchPresenter*> m_peekReadiness;
    std::unique_ptr<platform::Timer> m_peekRetry;
    std::unique_ptr<platform::Timer> m_hoverResume;
    int m_peekRetriesRemaining = 3;
    int m_interactionHoldCount = 0;
    QSet<QObject*> m_openPopups;
};

} // namespace pinwell
