#include "Pinwell/context/ContextEngine.h"

#include "Pinwell/context/ApplicationIdentifiers.h"
#include "Pinwell/context/FileManagerFolderReader.h"
#include "Pinwell/model/FileManagerPlaces.h"
#include "Pinwell/model/UnicodeText.h"
#include "Platform/OwnApplicationId.h"

namespace pinwell {

using platform::RunningApplication;
using platform::WindowElement;
using platform::WindowNotification;
using platform::WindowRegistration;
using Reliability = ContextObservation::Reliability;

namespace {

const QString deepBrowserContextKey = QStringLiteral("deepBrowserContextEnabled");
const QString windowTitleMatchingKey = QStringLiteral("windowTitleMatchingEnabled");

} // namespace

bool storedDeepBrowserContext(const platform::UserDefaults& defaults)
{
    if (defaults.contains(deepBrowserContextKey))
        return defaults.boolValue(deepBrowserContextKey).value_or(false);
    return defaults.boolValue(windowTitleMatchingKey).value_or(false);
}

void ContextEngine::EngineTask::cancel()
{
    token.cancel();
    if (timer)
        timer->stop();
}

ContextEngine::ContextEngine(Environment environment, Readers readers,
                             std::optional<QString> applicationId, QObject* parent)
    : QObject(parent), m_workspace(environment.workspace),
      m_accessibility(environment.accessibility), m_clock(environment.clock),
      m_userDefaults(environment.userDefaults), m_preferences(environment.preferences),
      m_displayIdentifier(std::move(environment.displayIdentifier)),
      m_accessibilityProvider(environment.accessibility, environment.workspace),
      m_browserTabDetector(readers.browserTabReader ? *readers.browserTabReader
                                                    : m_accessibilityProvider),
      m_fileManagerFolderReader(readers.fileManagerFolderReader),
      m_documentReader(readers.documentReader)
{
    m_currentContext.createdAt = m_clock.now();
    const bool ownProgram = applicationId == platform::ownApplicationId();
    if (!m_fileManagerFolderReader && ownProgram) {
        m_ownFileManagerReader = std::make_unique<FileManagerFolderReader>(
            m_workspace, m_accessibility, environment.fileBookmarks);
        m_fileManagerFolderReader = m_ownFileManagerReader.get();
    }
    m_deepBrowserContextEnabled = storedDeepBrowserContext(m_userDefaults);

    // Later changes of the exclusions or the pause re-run the dispatcher, after the change has
    // been delivered.
    connect(&m_preferences, &ContextPreferences::exclusionsChanged, this,
            &ContextEngine::handleFrontmostApplication, Qt::QueuedConnection);
    // A page of the browser in front that reports a change is read as a title change is.
    m_accessibilityProvider.onPageChanged = [this](qint32 processIdentifier) {
        if (m_started && m_deepBrowserContextEnabled && isActive(processIdentifier) &&
            BrowserTarget::make(m_activeApplication->applicationId,
                                m_activeApplication->localizedName, processIdentifier))
            scheduleRefresh(titleChangeDelay);
    };
}

ContextEngine::~ContextEngine() = default;

void ContextEngine::handleFrontmostApplication()
{
    if (const auto front = m_workspace.frontmostApplication())
        handleApplicationActivation(*front);
}

void ContextEngine::start()
{
    if (m_started)
        return;
    m_started = true;
    // The handlers run after the notification's delivery has returned.
    m_workspaceConnections.append(
        connect(&m_workspace, &platform::Workspace::applicationActivated, this,
                [this](const RunningApplication& application) {
                    QMetaObject::invokeMethod(
                        this, [this, application] { handleApplicationActivation(application); },
                        Qt::QueuedConnection);
                }));
    m_workspaceConnections.append(connect(&m_workspace, &platform::Workspace::activeSpaceChanged,
                                          this, &ContextEngine::handleFrontmostApplication,
                                          Qt::QueuedConnection));
    // Whether anything is still in front is decided as the notification is delivered: the next
    // window's activation may already be on its way.
    m_workspaceConnections.append(connect(&m_workspace,
                                          &platform::Workspace::applicationDeactivated, this,
                                          &ContextEngine::handleFrontApplicationLeft));
    if (const auto front = m_workspace.frontmostApplication()) {
        handleApplicationActivation(*front);
        return;
    }
    PinwellContext nothing;
    nothing.createdAt = m_clock.now();
    publish(nothing, Reliability::unavailable, {.updatesCurrentContext = false});
}

void ContextEngine::stop()
{
    for (const auto& connection : std::as_const(m_workspaceConnections))
        disconnect(connection);
    m_workspaceConnections.clear();
    m_started = false;
    m_activeApplication.reset();
    m_refreshTask.cancel();
    m_refreshTask.timer.reset();
    m_trackingTask.cancel();
    m_trackingTask.timer.reset();
    m_frontLeftTask.cancel();
    m_frontLeftTask.timer.reset();
    ++m_readGeneration;
    removeAccessibilityObserver();
}

// Nothing is in front. When nothing comes to the front within a moment, the place is left.
void ContextEngine::handleFrontApplicationLeft()
{
    if (!m_started || m_workspace.frontmostApplication())
        return;
    startTask(m_frontLeftTask, nothingInFrontDelay, [this](CancellationToken token) {
        token.cancel();
        if (m_started && !m_workspace.frontmostApplication())
            leavePlace();
    });
}

// No live window is in front: the work for the previous application ends and nothing is the
// place in front.
void ContextEngine::leavePlace()
{
    cancelTasks();
    ++m_readGeneration;
    removeAccessibilityObserver();
    m_activeApplication.reset();
    PinwellContext nothing;
    nothing.createdAt = m_clock.now();
    publish(nothing, Reliability::unavailable, {.updatesCurrentContext = false});
}

void ContextEngine::cancelTasks()
{
    m_refreshTask.cancel();
    m_trackingTask.cancel();
}

bool ContextEngine::isSelf(const std::optional<QString>& applicationId) const
{
    return sameApplicationIdentifier(applicationId, platform::ownApplicationId());
}

void ContextEngine::handleApplicationActivation(const RunningApplication& application)
{
    if (!m_started)
        return;
    // Another window of the application in front, after a moment without any: a focus change
    // within the application, as when the window manager goes straight from one to the other.
    const bool wasGap = !m_frontLeftTask.token.isCancelled() && m_frontLeftTask.timer &&
                        m_frontLeftTask.timer->isActive();
    m_frontLeftTask.cancel();
    if (wasGap && isActive(application.processIdentifier) &&
        m_activeApplication->applicationId == application.applicationId) {
        handleWindowNotification(WindowNotification::focusedWindowChanged);
        return;
    }
    const std::optional<RunningApplication> left = m_activeApplication;
    const qint64 lastReadGeneration = m_readGeneration;
    cancelTasks();
    ++m_readGeneration;
    removeAccessibilityObserver();

    const bool ignored = m_preferences.isIgnoredApplication(application.applicationId);
    const bool self = isSelf(application.applicationId);
    if (self)
        rememberBrowserBehindOwnWindow(left, lastReadGeneration);
    const bool backFromOwnWindow = !self && cameBackFromOwnWindow(application);
    const bool paused = m_preferences.isPaused();
    if (ignored || paused) {
        if (onContextAvailabilityChanged)
            onContextAvailabilityChanged(false);
        m_activeApplication.reset();
        publish(applicationRecord(application), Reliability::applicationOnly,
                {.isExcluded = ignored || self,
                 .isSelfInteraction = self,
                 .updatesCurrentContext = false});
        return;
    }
    if (onContextAvailabilityChanged)
        onContextAvailabilityChanged(true);
    if (self) {
        m_activeApplication.reset();
        publish(applicationRecord(application), Reliability::applicationOnly,
                {.isExcluded = true, .isSelfInteraction = true, .updatesCurrentContext = false});
        return;
    }
    m_activeApplication = application;
    const qint32 pid = application.processIdentifier;

    if (application.applicationId == fileManagerApplicationId() && m_fileManagerFolderReader) {
        publish(applicationRecord(application), Reliability::applicationOnly,
                {.forcesChange = true});
        if (m_accessibility.isTrusted())
            installAccessibilityObserver(pid);
        scheduleRefresh(std::chrono::milliseconds(0));
        startApplicationTracking(application);
        return;
    }

    const auto title =
        m_deepBrowserContextEnabled ? focusedWindowTitle(pid) : std::optional<QString>();
    const auto target =
        BrowserTarget::make(application.applicationId, application.localizedName, pid);

    if (!target && isDocumentApplication(application)) {
        publish(applicationRecord(application), Reliability::applicationOnly,
                {.forcesChange = true});
        if (m_accessibility.isTrusted())
            installAccessibilityObserver(pid);
        scheduleRefresh(std::chrono::milliseconds(0));
        startApplicationTracking(application);
        return;
    }

    if (target && m_deepBrowserContextEnabled) {
        // The window the program's own window was in front of is still the place it was, and
        // has nothing to settle: it is read again at once.
        if (backFromOwnWindow) {
            const auto [record, reliability] = placeReadInFocusedWindow(application);
            publish(record, reliability);
        } else {
            publish(applicationRecord(application), Reliability::applicationOnly);
        }
        if (m_accessibility.isTrusted())
            installAccessibilityObserver(target->processIdentifier);
        scheduleRefresh(backFromOwnWindow ? std::chrono::milliseconds(0) : browserActivationDelay);
        startBrowserTracking(*target);
        return;
    }

    if (m_deepBrowserContextEnabled && m_accessibility.isTrusted())
        installAccessibilityObserver(pid);
    if (onBrowserContextAccessChanged)
        onBrowserContextAccessChanged(target ? BrowserContextAccessState::disabled
                                             : BrowserContextAccessState::notBrowser);
    PinwellContext record = applicationRecord(application);
    record.windowTitle = title;
    publish(record, title ? Reliability::reliable : Reliability::applicationOnly,
            {.forcesChange = true});
}

// The program's own window takes the keyboard from the browser window the person is in (the
// composer opened from the pill): that window stays behind it, as does a read of it under way.
void ContextEngine::rememberBrowserBehindOwnWindow(const std::optional<RunningApplication>& left,
                                                   qint64 lastReadGeneration)
{
    if (!left || !m_deepBrowserContextEnabled ||
        !BrowserTarget::make(left->applicationId, left->localizedName, left->processIdentifier))
        return;
    const qint32 pid = left->processIdentifier;
    m_browserBehindOwnWindow =
        BrowserBehindOwnWindow{pid, m_workspace.focusedWindow(pid), lastReadGeneration};
}

// A read of the browser window behind the program's own window, finished while that is in
// front: its place is kept for when the window comes back.
void ContextEngine::keepReadBehindOwnWindow(qint32 processIdentifier, std::optional<quint32> window,
                                            const std::optional<QString>& shownTitle,
                                            qint64 generation, const PinwellContext& record,
                                            Reliability reliability)
{
    const auto front = m_workspace.frontmostApplication();
    const auto& behind = m_browserBehindOwnWindow;
    if (!behind || behind->processIdentifier != processIdentifier ||
        behind->readGeneration != generation || behind->window != window || !front ||
        !isSelf(front->applicationId))
        return;
    keepBrowserWindowPlace(processIdentifier, window, shownTitle, record, reliability);
}

// The place read in a browser window, kept for that window while it is still the one the read
// began in, showing what it showed then.
void ContextEngine::keepBrowserWindowPlace(qint32 processIdentifier, std::optional<quint32> window,
                                           const std::optional<QString>& shownTitle,
                                           const PinwellContext& record, Reliability reliability)
{
    if (!window || m_workspace.focusedWindow(processIdentifier) != window ||
        m_workspace.focusedWindowTitle(processIdentifier) != shownTitle)
        return;
    m_browserWindowPlace = BrowserWindowPlace{processIdentifier,  window,           shownTitle,
                                              record.windowTitle, record.urlString, reliability};
}

// Whether the browser window the program's own window was in front of is the one come back.
bool ContextEngine::cameBackFromOwnWindow(const RunningApplication& application)
{
    const auto behind = std::exchange(m_browserBehindOwnWindow, std::nullopt);
    const qint32 pid = application.processIdentifier;
    const auto window = m_workspace.focusedWindow(pid);
    return behind && behind->processIdentifier == pid && window && behind->window == window;
}

// The browser in front with the place read last in its focused window; the browser alone when
// none was read there, or the window shows another page since.
std::pair<PinwellContext, Reliability>
ContextEngine::placeReadInFocusedWindow(const RunningApplication& application) const
{
    PinwellContext record = applicationRecord(application);
    const qint32 pid = application.processIdentifier;
    const auto& read = m_browserWindowPlace;
    // A window whose title changed since shows another page (a link followed, another tab).
    if (!read || read->processIdentifier != pid || !read->window ||
        read->window != m_workspace.focusedWindow(pid) ||
        read->shownTitle != m_workspace.focusedWindowTitle(pid))
        return {record, Reliability::applicationOnly};
    record.windowTitle = read->windowTitle;
    record.urlString = read->urlString;
    return {record, read->reliability};
}

void ContextEngine::installAccessibilityObserver(qint32 processIdentifier)
{
    auto observer = m_workspace.makeWindowObserver(processIdentifier);
    if (!observer)
        return;
    m_accessibilityObserver = std::move(observer);
    m_accessibilityApplicationElement = m_accessibilityObserver->applicationElement();
    m_accessibilityObserver->onNotification = [this](const WindowElement&,
                                                     WindowNotification notification) {
        QMetaObject::invokeMethod(
            this, [this, notification] { handleWindowNotification(notification); },
            Qt::QueuedConnection);
    };
    m_accessibilityObserver->addNotification(*m_accessibilityApplicationElement,
                                             WindowNotification::focusedWindowChanged);
    registerTitleNotifications();
}

void ContextEngine::registerTitleNotifications()
{
    if (!m_accessibilityObserver || !m_accessibilityApplicationElement)
        return;
    for (const WindowElement& element : std::as_const(m_titleNotificationElements))
        m_accessibilityObserver->removeNotification(element, WindowNotification::titleChanged);
    m_titleNotificationElements.clear();

    QList<WindowElement> watched;
    if (const auto window = m_accessibilityObserver->focusedWindow())
        watched.append(*window);
    watched.append(*m_accessibilityApplicationElement);
    for (const WindowElement& element : std::as_const(watched)) {
        const auto answer =
            m_accessibilityObserver->addNotification(element, WindowNotification::titleChanged);
        if (answer == WindowRegistration::added || answer == WindowRegistration::alreadyRegistered)
            m_titleNotificationElements.append(element);
    }
}

// The browser's address field is followed only while its window's notifications are.
void ContextEngine::removeAccessibilityObserver()
{
    m_accessibilityProvider.stopFollowingAddressField();
    if (m_accessibilityObserver) {
        for (const WindowElement& element : std::as_const(m_titleNotificationElements))
            m_accessibilityObserver->removeNotification(element, WindowNotification::titleChanged);
        if (m_accessibilityApplicationElement)
            m_accessibilityObserver->removeNotification(*m_accessibilityApplicationElement,
                                                        WindowNotification::focusedWindowChanged);
        m_accessibilityObserver->onNotification = nullptr;
        m_accessibilityObserver.reset();
    }
    m_accessibilityApplicationElement.reset();
    m_titleNotificationElements.clear();
}

void ContextEngine::handleWindowNotification(WindowNotification notification)
{
    switch (notification) {
    case WindowNotification::focusedWindowChanged:
        registerTitleNotifications();
        leaveBrowserWindowBefore();
        scheduleRefresh(focusedWindowChangeDelay);
        break;
    case WindowNotification::titleChanged:
        scheduleRefresh(titleChangeDelay);
        break;
    }
}

// Another window of the browser in front: the page of the window before is no longer the place,
// not even until the new window is read, and a read of it still under way publishes nothing.
void ContextEngine::leaveBrowserWindowBefore()
{
    if (!m_activeApplication || !m_deepBrowserContextEnabled)
        return;
    const RunningApplication application = *m_activeApplication;
    if (!BrowserTarget::make(application.applicationId, application.localizedName,
                             application.processIdentifier))
        return;
    ++m_readGeneration;
    publish(applicationRecord(application), Reliability::applicationOnly);
}

void ContextEngine::scheduleRefresh(std::chrono::milliseconds delay)
{
    startTask(m_refreshTask, delay, [this](CancellationToken token) {
        if (!token.isCancelled())
            refresh(token);
    });
}

void ContextEngine::startTask(EngineTask& task, std::chrono::milliseconds delay,
                              std::function<void(CancellationToken)> onTimeout)
{
    task.cancel();
    const CancellationToken token = CancellationToken::make();
    task.token = token;
    task.timer = m_clock.makeTimer();
    task.timer->setSingleShot(true);
    task.timer->onTimeout = [token, onTimeout = std::move(onTimeout)] { onTimeout(token); };
    task.timer->start(delay);
}

void ContextEngine::startApplicationTracking(const RunningApplication& application)
{
    startTrackingLoop(application.processIdentifier, applicationTrackingPeriod, false);
}

void ContextEngine::startBrowserTracking(const BrowserTarget& target)
{
    startTrackingLoop(target.processIdentifier, browserTrackingPeriod, true);
}

void ContextEngine::startTrackingLoop(qint32 processIdentifier, std::chrono::milliseconds period,
                                      bool needsDeepBrowserContext)
{
    startTask(m_trackingTask, period,
              [this, processIdentifier, period, needsDeepBrowserContext](CancellationToken token) {
                  trackingTurn(token, processIdentifier, period, needsDeepBrowserContext);
              });
}

// One turn of a tracking loop, after its wait: the loop ends when it was cancelled, when its
// application left, and for a browser when deep browser context was turned off.
void ContextEngine::trackingTurn(CancellationToken token, qint32 processIdentifier,
                                 std::chrono::milliseconds period, bool needsDeepBrowserContext)
{
    if (token.isCancelled() || !isActive(processIdentifier) ||
        (needsDeepBrowserContext && !m_deepBrowserContextEnabled))
        return;
    runTrackingRefresh(token, processIdentifier, period, needsDeepBrowserContext);
}

// Reads, then waits the period again once the read has finished. A browser whose page reports
// its own changes is read when it does, not in turns: the loop rests until its page is no longer
// followed (see adjustBrowserTracking).
QCoro::Task<void> ContextEngine::runTrackingRefresh(CancellationToken token,
                                                    qint32 processIdentifier,
                                                    std::chrono::milliseconds period, bool browser)
{
    const QPointer<ContextEngine> self(this);
    co_await refresh(token);
    if (!self || token.isCancelled() || !m_trackingTask.timer)
        co_return;
    if (browser && m_accessibilityProvider.followsPageOf(processIdentifier))
        co_return;
    m_trackingTask.timer->start(period);
}

void ContextEngine::adjustBrowserTracking(qint32 processIdentifier)
{
    if (!m_trackingTask.timer || m_trackingTask.token.isCancelled())
        return;
    if (m_accessibilityProvider.followsPageOf(processIdentifier))
        m_trackingTask.timer->stop();
    else if (!m_trackingTask.timer->isActive())
        m_trackingTask.timer->start(browserTrackingPeriod);
}

bool ContextEngine::isActive(qint32 processIdentifier) const
{
    return m_activeApplication && m_activeApplication->processIdentifier == processIdentifier;
}

bool ContextEngine::isFrontmost(qint32 processIdentifier) const
{
    const auto front = m_workspace.frontmostApplication();
    return front && front->processIdentifier == processIdentifier;
}

void ContextEngine::setDeepBrowserContext(bool enabled, bool promptForAccess)
{
    m_deepBrowserContextEnabled = enabled;
    m_userDefaults.setBool(deepBrowserContextKey, enabled);
    m_userDefaults.setBool(windowTitleMatchingKey, enabled);
    if (!enabled) {
        m_excludedWebsiteURLs.clear();
        m_captureBlockedByWebsite = false;
        cancelTasks();
        removeAccessibilityObserver();
    } else if (promptForAccess && !m_accessibility.isTrusted()) {
        m_accessibility.requestTrust();
    }
    handleFrontmostApplication();
}

PinwellContext ContextEngine::applicationRecord(const RunningApplication& application) const
{
    PinwellContext record;
    record.applicationId = application.applicationId;
    record.applicationName = application.localizedName;
    if (m_displayIdentifier)
        record.displayIdentifier = m_displayIdentifier();
    record.createdAt = m_clock.now();
    record.lastSeenAt = record.createdAt;
    return record;
}

bool ContextEngine::isDocumentApplication(const RunningApplication& application) const
{
    if (application.applicationId == fileManagerApplicationId())
        return false;
    if (BrowserTarget::make(application.applicationId, application.localizedName,
                            application.processIdentifier))
        return false;
    return m_documentReader != nullptr;
}

std::optional<QString> ContextEngine::focusedWindowTitle(qint32 processIdentifier)
{
    return m_accessibilityProvider.focusedWindowTitle(processIdentifier);
}

} // namespace pinwell
