#pragma once

#include "Eavesly/NotchEnvironment.h"
#include "Eavesly/NotchPresenter.h"
#include "Pinwell/notch/NotchSurfaceCoordinator.h"
#include "Pinwell/notch/NotchViewServices.h"
#include "Pinwell/notch/PeekReadiness.h"

#include <QObject>
#include <QSet>
#include <functional>
#include <memory>

namespace pinwell {

class LanguageStore;
class NotchViewModel;
class PinwellPreferences;
struct PinwellContext;
class UpdateNotchNotice;

using NotchSurfaces = NotchSurfaceCoordinator<eavesly::NotchPresenter, eavesly::NotchPhase>;

// Makes the pill follow the program's state on every chosen display: which displays carry a
// pill, which one is active, what each shows collapsed and expanded, and when the active one
// expands, peeks or collapses. The view model reaches the pills only through the closures this
// controller sets on it. Main thread only.
class NotchPanelController : public QObject {
    Q_OBJECT
public:
    struct Services {
        NotchViewModel& model;
        PinwellPreferences& preferences;
        LanguageStore& language;
        eavesly::NotchEnvironment environment;
        // The displays with their numbers and kinds, read afresh on every call.
        std::function<std::vector<NotchScreen>()> screens;
        // The update and what's-new notice the expanded pill shows while it has one rendered.
        UpdateNotchNotice* updateNotice = nullptr;
        NotchViewServices views;
    };

    explicit NotchPanelController(Services services, QObject* parent = nullptr);
    ~NotchPanelController() override;

    void setHasStarted(bool started) { m_hasStarted = started; }
    void setOnboardingIsPresented(bool presented) { m_onboardingIsPresented = presented; }
    void setContextInteractionAllowed(bool allowed) { m_contextInteractionAllowed = allowed; }

    void syncSurfaces();
    void applyPresenterSettings();
    void collapseAndResumeHoverLater();
    // An explicit capture (hot key, menu, link): the composer opens on the place's display and
    // keeps the surfaces up even when the pill is switched off.
    void openComposer(const PinwellContext& place);
    void openComposerWithChecklist(const QUuid& cueID);

    // The model's request for a passive peek: granted once the active pill has been on screen
    // long enough; otherwise retried a few times.
    bool showPassivePeek();
    bool showCaptureHintPeek();
    // The machine woke, the workspace changed or another application came to the front.
    void handleWake();
    void handleApplicationActivation();

    // Menus, the custom-time picker and the file picker hold the pill open: while one is up,
    // hover does not expand another pill and the pointer leaving does not collapse this one.
    void beginInteractionHold();
    void endInteractionHold();
    int interactionHoldCount() const { return m_interactionHoldCount; }

    NotchSurfaces& surfaces() { return m_surfaces; }
    eavesly::NotchPresenter* activePresenter() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<NotchDisplay> connectedDisplays() const;
    std::unique_ptr<eavesly::NotchPresenter> makePresenter(const NotchDisplay& display);
    NotchSurfaceContents contentsFor(const QString& id);
    void fitConfiguration(eavesly::NotchConfiguration& configuration, bool active,
                          const QString& id) const;
    void refreshPresenterConfigurations();
    bool notchVisible() const;
    bool peeksAllowed() const;
    void moveToContextDisplay();
    bool showPeekOnActiveSurface(bool interactive, bool requireVisible);
    void schedulePeekRetry();
    void resetPeekRetries();
    void handleDisplayStateChange();
    void handlePresenterPhase(eavesly::NotchPresenter* presenter, eavesly::NotchPhase phase);
    double uptime() const;

    NotchViewModel& m_model;
    PinwellPreferences& m_preferences;
    LanguageStore& m_language;
    UpdateNotchNotice* m_updateNotice;
    NotchViewServices m_views;
    eavesly::NotchEnvironment m_environment;
    std::function<std::vector<NotchScreen>()> m_screens;
    NotchSurfaces m_surfaces;
    bool m_hasStarted = false;
    bool m_contextInteractionAllowed = true;
    bool m_onboardingIsPresented = false;
    bool m_hoverExpansionEnabled = true;
    bool m_explicitCapturePresented = false;
    PeekReadiness<const eavesly::NotchPresenter*> m_peekReadiness;
    std::unique_ptr<platform::Timer> m_peekRetry;
    std::unique_ptr<platform::Timer> m_hoverResume;
    int m_peekRetriesRemaining = 3;
    int m_interactionHoldCount = 0;
    QSet<QObject*> m_openPopups;
};

} // namespace pinwell
