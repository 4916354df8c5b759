#pragma once

#include "Pinwell/context/AccessibilityBrowserContextProvider.h"
#include "Pinwell/context/BrowserTabDetector.h"
#include "Pinwell/context/CancellationToken.h"
#include "Pinwell/context/ContextObservation.h"
#include "Pinwell/context/ContextPreferences.h"
#include "Pinwell/context/DocumentContextReading.h"
#include "Pinwell/context/FileManagerFolderReading.h"
#include "Platform/Clock.h"
#include "Platform/FileBookmarks.h"
#include "Platform/UserDefaults.h"
#include "Platform/Workspace.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace pinwell {

// How a published observation treats the place it carries.
struct ContextPublishOptions {
    bool isExcluded = false;           // an excluded application, or the program itself
    bool isSelfInteraction = false;    // the program's own window is in front
    bool updatesCurrentContext = true; // a usable place becomes the current one
    bool forcesChange = false;         // the current place is announced even when it did not change
};

// Whether webpage recognition is on, as stored: the current key, or the older window-title key
// while the current one was never written.
bool storedDeepBrowserContext(const platform::UserDefaults& defaults);

// The one object that knows which place is in front of the user. It follows the frontmost
// application and the active workspace, watches the front application's windows, polls the
// applications whose place cannot be followed through notifications alone, reads the place when
// it may have changed and publishes every read as a `ContextObservation`. Main thread only.
class ContextEngine final : public QObject {
    Q_OBJECT
public:
    // What the engine works with. The readers are optional; without them the engine builds its
    // own when `applicationId` is the program's own.
    struct Environment {
        platform::Workspace& workspace;
        platform::Accessibility& accessibility;
        platform::Clock& clock;
        platform::UserDefaults& userDefaults;
        // The files the file-manager reader the engine builds for itself identifies.
        const platform::FileBookmarks& fileBookmarks;
        ContextPreferences& preferences;
        // The identifier of the display under the mouse pointer.
        std::function<std::optional<QString>()> displayIdentifier;
    };
    struct Readers {
        FileManagerFolderReading* fileManagerFolderReader = nullptr;
        DocumentContextReading* documentReader = nullptr;
        BrowserContextProvider* browserTabReader = nullptr; // none: through accessibility
    };

    // Timings.
    static constexpr std::chrono::milliseconds browserActivationDelay{150};
    static constexpr std::chrono::milliseconds focusedWindowChangeDelay{70};
    static constexpr std::chrono::milliseconds titleChangeDelay{90};
    static constexpr std::chrono::milliseconds applicationTrackingPeriod{1000};
    static constexpr std::chrono::milliseconds browserTrackingPeriod{750};
    // How long nothing may be in front before the place is left: window managers make the active
    // window none for a moment between two windows.
    static constexpr std::chrono::milliseconds nothingInFrontDelay{100};
    // How long a capture waits for something to be in front again after such a moment, asking
    // every `frontSettlePoll`, before it takes the place for gone.
    static constexpr std::chrono::milliseconds frontSettleLimit{1500};
    static constexpr std::chrono::milliseconds frontSettlePoll{50};

    ContextEngine(Environment environment, Readers readers, std::optional<QString> applicationId,
                  QObject* parent = nullptr);
    ~ContextEngine() override;

    std::function<void(const ContextObservation&)> onObservationChanged;
    std::function<void(const PinwellContext&)> onContextChanged;
    std::function<void(bool)> onContextAvailabilityChanged;
    std::function<void(BrowserContextAccessState)> onBrowserContextAccessChanged;

    void start();
    void stop();
    bool isStarted() const { return m_started; }

    void setDeepBrowserContext(bool enabled, bool promptForAccess);
    bool deepBrowserContextEnabled() const { return m_deepBrowserContextEnabled; }

    // Capture time: the place in front read now and made the current place; none when capture is
    // not possible now.
    QCoro::Task<std::optional<PinwellContext>> refreshContextForCapture();
    // Whether the composer should start as a link cue: the user is in the browser's address
    // field showing the place's page.
    QCoro::Task<bool> prefersLinkCapture(PinwellContext context);
    using LinkAutofill = std::function<QCoro::Task<std::optional<QString>>()>;
    // An operation confirming that the browser still shows the place's page, answering its
    // address; none when the place cannot be a link.
    std::optional<LinkAutofill> prepareLinkAutofill(const PinwellContext& context);

    // State, for the owner and for tests.
    const std::optional<ContextObservation>& latestObservation() const
    {
        return m_latestObservation;
    }
    const PinwellContext& currentContext() const { return m_currentContext; }
    const std::optional<platform::RunningApplication>& activeApplication() const
    {
        return m_activeApplication;
    }
    qint64 readGeneration() const { return m_readGeneration; }
    const std::optional<QString>& observedApplicationId() const { return m_observedApplicationId; }
    const QHash<QString, QString>& excludedWebsiteURLs() const { return m_excludedWebsiteURLs; }
    bool captureBlockedByWebsite() const { return m_captureBlockedByWebsite; }
    bool hasAccessibilityObserver() const { return m_accessibilityObserver != nullptr; }
    const QList<platform::WindowElement>& titleNotificationElements() const
    {
        return m_titleNotificationElements;
    }

    using PublishOptions = ContextPublishOptions;

    // Publishing, shared by the dispatcher and the reads.
    void publish(PinwellContext context, ContextObservation::Reliability reliability,
                 PublishOptions options = {});

private:
    // A pending refresh or a tracking loop. Cancelling keeps the handle until it is replaced.
    struct EngineTask {
        CancellationToken token;
        std::unique_ptr<platform::Timer> timer;
        void cancel();
    };
    struct BrowserWindowPlace {
        qint32 processIdentifier = 0;
        std::optional<quint32> window;
        // The window's own title when the read began: a page shown since names it anew.
        std::optional<QString> shownTitle;
        std::optional<QString> windowTitle;
        std::optional<QString> urlString;
        ContextObservation::Reliability reliability = ContextObservation::Reliability::unavailable;
    };
    struct BrowserBehindOwnWindow {
        qint32 processIdentifier = 0;
        std::optional<quint32> window;
        qint64 readGeneration = 0;
    };

    // Lifecycle and triggers.
    void handleApplicationActivation(const platform::RunningApplication& application);
    void handleFrontmostApplication();
    void handleFrontApplicationLeft();
    void leavePlace();
    void scheduleRefresh(std::chrono::milliseconds delay);
    // Cancels the task and starts it again: `onTimeout` runs once after `delay`.
    void startTask(EngineTask& task, std::chrono::milliseconds delay,
                   std::function<void(CancellationToken)> onTimeout);
    void installAccessibilityObserver(qint32 processIdentifier);
    void registerTitleNotifications();
    void removeAccessibilityObserver();
    void handleWindowNotification(platform::WindowNotification notification);
    void leaveBrowserWindowBefore();
    void startApplicationTracking(const platform::RunningApplication& application);
    void startBrowserTracking(const BrowserTarget& target);
    void startTrackingLoop(qint32 processIdentifier, std::chrono::milliseconds period,
                           bool needsDeepBrowserContext);
    void trackingTurn(CancellationToken token, qint32 processIdentifier,
                      std::chrono::milliseconds period, bool needsDeepBrowserContext);
    QCoro::Task<void> runTrackingRefresh(CancellationToken token, qint32 processIdentifier,
                                         std::chrono::milliseconds period, bool browser);
    // After a read of the browser in front: its loop rests while its page reports its changes,
    // and goes on once it no longer does (another page, not found yet).
    void adjustBrowserTracking(qint32 processIdentifier);
    void cancelTasks();
    void requestAccessibilityTrust();

    // Reading a place.
    QCoro::Task<void> refresh(CancellationToken token);
    QCoro::Task<std::optional<PinwellContext>>
    readFileManagerContext(platform::RunningApplication application, CancellationToken token);
    QCoro::Task<std::optional<PinwellContext>>
    readDocumentContext(platform::RunningApplication application, CancellationToken token);
    void publishFileManagerRead(const std::optional<PinwellContext>& read,
                                const PinwellContext& applicationRecord);
    QCoro::Task<void> refreshFileManager(platform::RunningApplication application,
                                         CancellationToken token);
    QCoro::Task<void> refreshDocument(platform::RunningApplication application,
                                      CancellationToken token);
    QCoro::Task<void> refreshBrowser(platform::RunningApplication application, BrowserTarget target,
                                     CancellationToken token);

    // Facts about applications.
    PinwellContext applicationRecord(const platform::RunningApplication& application) const;
    bool isDocumentApplication(const platform::RunningApplication& application) const;
    bool isFrontmost(qint32 processIdentifier) const;
    bool isActive(qint32 processIdentifier) const;
    bool isReadingAllowed(const platform::RunningApplication& application) const;
    std::optional<QString> focusedWindowTitle(qint32 processIdentifier);
    bool isSelf(const std::optional<QString>& applicationId) const;
    bool isExcludedWebsiteRemembered(const std::optional<QString>& applicationId) const;

    // A browser window the program's own window came in front of.
    void rememberBrowserBehindOwnWindow(const std::optional<platform::RunningApplication>& left,
                                        qint64 lastReadGeneration);
    void keepReadBehindOwnWindow(qint32 processIdentifier, std::optional<quint32> window,
                                 const std::optional<QString>& shownTitle, qint64 generation,
                                 const PinwellContext& record,
                                 ContextObservation::Reliability reliability);
    bool cameBackFromOwnWindow(const platform::RunningApplication& application);
    std::pair<PinwellContext, ContextObservation::Reliability>
    placeReadInFocusedWindow(const platform::RunningApplication& application) const;
    void keepBrowserWindowPlace(qint32 processIdentifier, std::optional<quint32> window,
                                const std::optional<QString>& shownTitle,
                                const PinwellContext& record,
                                ContextObservation::Reliability reliability);

    // Capture time.
    bool linkCaptureAllowed(const PinwellContext& context,
                            platform::RunningApplication* front) const;
    QCoro::Task<std::optional<PinwellContext>>
    captureBrowser(platform::RunningApplication application);
    static QCoro::Task<std::optional<QString>>
    runLinkAutofill(QPointer<ContextEngine> engine, platform::RunningApplication application,
                    QString urlString);

    platform::Workspace& m_workspace;
    platform::Accessibility& m_accessibility;
    platform::Clock& m_clock;
    platform::UserDefaults& m_userDefaults;
    ContextPreferences& m_preferences;
    std::function<std::optional<QString>()> m_displayIdentifier;

    AccessibilityBrowserContextProvider m_accessibilityProvider;
    BrowserTabDetector m_browserTabDetector;
    std::unique_ptr<FileManagerFolderReading> m_ownFileManagerReader;
    FileManagerFolderReading* m_fileManagerFolderReader;
    DocumentContextReading* m_documentReader;

    bool m_started = false;
    QList<QMetaObject::Connection> m_workspaceConnections;
    std::optional<platform::RunningApplication> m_activeApplication;
    std::unique_ptr<platform::WindowObserver> m_accessibilityObserver;
    std::optional<platform::WindowElement> m_accessibilityApplicationElement;
    QList<platform::WindowElement> m_titleNotificationElements;
    EngineTask m_refreshTask;
    EngineTask m_trackingTask;
    EngineTask m_frontLeftTask; // pending while nothing is in front
    qint64 m_readGeneration = 0;
    std::optional<QString> m_observedApplicationId;
    QHash<QString, QString> m_excludedWebsiteURLs;
    bool m_captureBlockedByWebsite = false;
    std::optional<ContextObservation> m_latestObservation;
    // The place read last in a browser window, for that window.
    std::optional<BrowserWindowPlace> m_browserWindowPlace;
    // The browser window the program's own window (the composer taking the keyboard) came in
    // front of, and the read of it that was under way then.
    std::optional<BrowserBehindOwnWindow> m_browserBehindOwnWindow;
    PinwellContext m_currentContext;
    bool m_deepBrowserContextEnabled = false;
};

} // namespace pinwell
