// The context engine's reads at capture time: the place in front read again just before a cue is
// left, and whether a browser page should prefill a link cue.
#include "Pinwell/context/ApplicationIdentifiers.h"
#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/FileManagerPlaces.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/storage/CueContentAddress.h"
#include "Platform/OwnApplicationId.h"

namespace pinwell {

using platform::RunningApplication;

QCoro::Task<std::optional<PinwellContext>> ContextEngine::refreshContextForCapture()
{
    const QPointer<ContextEngine> self(this);
    const auto front = m_workspace.frontmostApplication();
    const auto frontIdentifier = front ? front->applicationId : std::nullopt;
    if (isSelf(frontIdentifier) && m_captureBlockedByWebsite)
        co_return std::nullopt;
    if (!front || isSelf(front->applicationId) || !isReadingAllowed(*front)) {
        PinwellContext unchanged = m_currentContext;
        co_return unchanged;
    }
    const RunningApplication application = *front;

    if (application.applicationId == fileManagerApplicationId() && m_fileManagerFolderReader) {
        const auto record = co_await readFileManagerContext(application, CancellationToken());
        if (!self || !record)
            co_return std::nullopt;
        m_currentContext = *record;
        co_return record;
    }

    const auto target = BrowserTarget::make(application.applicationId, application.localizedName,
                                            application.processIdentifier);
    if (target) {
        if (!m_deepBrowserContextEnabled) {
            m_currentContext = applicationRecord(application);
            PinwellContext record = m_currentContext;
            co_return record;
        }
        co_return co_await captureBrowser(application);
    }

    if (!isDocumentApplication(application)) {
        PinwellContext record = applicationRecord(application);
        if (m_deepBrowserContextEnabled)
            record.windowTitle = focusedWindowTitle(application.processIdentifier);
        m_currentContext = record;
        co_return record;
    }

    const auto record = co_await readDocumentContext(application, CancellationToken());
    if (!self || !record)
        co_return std::nullopt;
    m_currentContext = *record;
    co_return record;
}

QCoro::Task<std::optional<PinwellContext>>
ContextEngine::captureBrowser(RunningApplication application)
{
    const QPointer<ContextEngine> self(this);
    const BrowserTabDetection detection = co_await m_browserTabDetector.detect(application);
    // Nothing in front for a moment (a window manager between two windows, or the X server slow
    // to answer on a loaded machine), or the program's own window (the composer this capture
    // opens), is no change of place: the front is asked again for a while, and the program's own
    // window left in front keeps the page it came from.
    const auto settling = [this] {
        const auto front = m_workspace.frontmostApplication();
        return !front || isSelf(front->applicationId);
    };
    for (auto waited = std::chrono::milliseconds(0);
         self && settling() && waited < frontSettleLimit; waited += frontSettlePoll)
        co_await m_clock.sleep(frontSettlePoll);
    if (!self)
        co_return std::nullopt;
    const auto front = m_workspace.frontmostApplication();
    const bool stillThere =
        (front && isSelf(front->applicationId)) || isFrontmost(application.processIdentifier);
    if (!stillThere || !m_deepBrowserContextEnabled || !isReadingAllowed(application))
        co_return std::nullopt;
    if (onBrowserContextAccessChanged)
        onBrowserContextAccessChanged(detection.accessState);
    const auto snapshot = detection.snapshot();
    PinwellContext record = applicationRecord(application);
    if (snapshot) {
        record.windowTitle = text::trimmedNonEmpty(snapshot->title);
        record.urlString = text::trimmedNonEmpty(snapshot->urlString);
    }
    if (record.urlString ? m_preferences.isIgnoredWebsite(record.urlString)
                         : isExcludedWebsiteRemembered(application.applicationId))
        co_return std::nullopt;
    m_currentContext = record;
    co_return record;
}

// Tests 1 to 5 of link capture: deep browser context on and not paused; the place's application
// in front, a supported browser, with a web address that no exclusion covers.
bool ContextEngine::linkCaptureAllowed(const PinwellContext& context,
                                       RunningApplication* front) const
{
    if (!m_deepBrowserContextEnabled || m_preferences.isPaused())
        return false;
    const auto application = m_workspace.frontmostApplication();
    if (!application || application->applicationId != context.applicationId)
        return false;
    if (!application->applicationId ||
        !BrowserPageContext::isSupportedBrowser(application->applicationId) || !context.urlString ||
        !webURL(*context.urlString))
        return false;
    if (m_preferences.isIgnoredApplication(application->applicationId) ||
        m_preferences.isIgnoredWebsite(context.urlString))
        return false;
    *front = *application;
    return true;
}

QCoro::Task<bool> ContextEngine::prefersLinkCapture(PinwellContext context)
{
    RunningApplication front;
    if (!linkCaptureAllowed(context, &front))
        co_return false;
    co_return co_await m_accessibilityProvider.focusedFieldShowsPage(front.processIdentifier,
                                                                     *context.urlString);
}

std::optional<ContextEngine::LinkAutofill>
ContextEngine::prepareLinkAutofill(const PinwellContext& context)
{
    RunningApplication front;
    if (!linkCaptureAllowed(context, &front))
        return std::nullopt;
    const QPointer<ContextEngine> engine(this);
    const QString urlString = *context.urlString;
    return LinkAutofill(
        [engine, front, urlString] { return runLinkAutofill(engine, front, urlString); });
}

QCoro::Task<std::optional<QString>> ContextEngine::runLinkAutofill(QPointer<ContextEngine> engine,
                                                                   RunningApplication application,
                                                                   QString urlString)
{
    if (!engine)
        co_return std::nullopt;
    const BrowserTabDetection detection = co_await engine->m_browserTabDetector.detect(application);
    if (!engine || !engine->m_deepBrowserContextEnabled || !engine->isReadingAllowed(application) ||
        engine->m_preferences.isIgnoredWebsite(urlString))
        co_return std::nullopt;
    const auto front = engine->m_workspace.frontmostApplication();
    const bool sameProcess = front && front->processIdentifier == application.processIdentifier;
    if (!sameProcess && !engine->isSelf(front ? front->applicationId : std::nullopt))
        co_return std::nullopt;
    const auto snapshot = detection.snapshot();
    if (!snapshot || snapshot->urlString != urlString)
        co_return std::nullopt;
    co_return urlString;
}

} // namespace pinwell
