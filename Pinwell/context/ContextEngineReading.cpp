// The reading half of the context engine: the full read of the application in front and the
// publishing of observations.
#include "Pinwell/context/ApplicationIdentifiers.h"
#include "Pinwell/context/ChangeDetectionKey.h"
#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/model/FileManagerPlaces.h"
#include "Pinwell/model/UnicodeText.h"

namespace pinwell {

using platform::RunningApplication;
using Reliability = ContextObservation::Reliability;

namespace {

bool hasValidFileManagerFolder(const PinwellContext& record)
{
    return isFileManagerFolder(record) && record.fileManagerFolder &&
           FileManagerFolderContext::validated(record.fileManagerFolder->normalizedURL,
                                               record.fileManagerFolder->displayName);
}

// What an applicationOnly observation keeps of a record.
void trimToApplication(PinwellContext& record)
{
    record.windowTitle.reset();
    record.urlString.reset();
    record.documentPath.reset();
    record.fileManagerFolder.reset();
    record.fileManagerSelectedItem.reset();
    record.documentContext.reset();
    record.framerProject.reset();
    if (record.fileManagerSelectionState)
        record.fileManagerSelectionState = FileManagerSelectionState::unavailable;
}

} // namespace

bool ContextEngine::isReadingAllowed(const RunningApplication& application) const
{
    return !m_preferences.isPaused() &&
           !m_preferences.isIgnoredApplication(application.applicationId);
}

QCoro::Task<void> ContextEngine::refresh(CancellationToken token)
{
    if (!m_activeApplication || !isFrontmost(m_activeApplication->processIdentifier))
        co_return;
    const RunningApplication application = *m_activeApplication;
    if (application.applicationId == fileManagerApplicationId() && m_fileManagerFolderReader) {
        co_await refreshFileManager(application, token);
        co_return;
    }
    const auto target = BrowserTarget::make(application.applicationId, application.localizedName,
                                            application.processIdentifier);
    if (!target && isDocumentApplication(application)) {
        co_await refreshDocument(application, token);
        co_return;
    }
    if (!m_deepBrowserContextEnabled)
        co_return;
    if (target) {
        co_await refreshBrowser(application, *target, token);
        co_return;
    }
    PinwellContext record = applicationRecord(application);
    record.windowTitle = focusedWindowTitle(application.processIdentifier);
    publish(record, record.windowTitle ? Reliability::reliable : Reliability::applicationOnly);
}

QCoro::Task<void> ContextEngine::refreshFileManager(RunningApplication application,
                                                    CancellationToken token)
{
    const QPointer<ContextEngine> self(this);
    const qint64 generation = ++m_readGeneration;
    const auto read = co_await readFileManagerContext(application, token);
    if (!self || token.isCancelled() || generation != m_readGeneration ||
        !isActive(application.processIdentifier) || !isReadingAllowed(application) ||
        !isFrontmost(application.processIdentifier))
        co_return;
    publishFileManagerRead(read, applicationRecord(application));
}

QCoro::Task<void> ContextEngine::refreshDocument(RunningApplication application,
                                                 CancellationToken token)
{
    const QPointer<ContextEngine> self(this);
    const qint64 generation = ++m_readGeneration;
    const auto record = co_await readDocumentContext(application, token);
    if (!self || !record || token.isCancelled() || generation != m_readGeneration ||
        !isActive(application.processIdentifier))
        co_return;
    Reliability reliability = Reliability::applicationOnly;
    if (record->documentContext || record->windowTitle)
        reliability = Reliability::reliable;
    publish(*record, reliability);
}

QCoro::Task<void> ContextEngine::refreshBrowser(RunningApplication application,
                                                BrowserTarget target, CancellationToken token)
{
    const QPointer<ContextEngine> self(this);
    const qint64 generation = ++m_readGeneration;
    const qint32 pid = target.processIdentifier;
    const auto window = m_workspace.focusedWindow(pid);
    const auto shownTitle = m_workspace.focusedWindowTitle(pid);
    const BrowserTabDetection detection = co_await m_browserTabDetector.detect(application);
    if (!self)
        co_return;
    const auto snapshot = detection.snapshot();
    PinwellContext record = applicationRecord(application);
    if (snapshot) {
        record.windowTitle = text::trimmedNonEmpty(snapshot->title);
        record.urlString = text::trimmedNonEmpty(snapshot->urlString);
    }
    const Reliability reliability = snapshot ? Reliability::reliable : Reliability::applicationOnly;
    if (token.isCancelled() || generation != m_readGeneration || !isActive(pid) ||
        !isFrontmost(pid)) {
        keepReadBehindOwnWindow(pid, window, shownTitle, generation, record, reliability);
        co_return;
    }
    adjustBrowserTracking(pid);
    if (onBrowserContextAccessChanged)
        onBrowserContextAccessChanged(detection.accessState);
    keepBrowserWindowPlace(pid, window, shownTitle, record, reliability);
    publish(record, reliability);
    if (!record.urlString)
        co_return;
    // The page read, its window's address field is followed too; once both report their
    // changes, the loop rests.
    co_await m_accessibilityProvider.followAddressField(pid);
    if (self && !token.isCancelled() && isActive(pid))
        adjustBrowserTracking(pid);
}

QCoro::Task<std::optional<PinwellContext>>
ContextEngine::readFileManagerContext(RunningApplication application, CancellationToken token)
{
    if (!m_fileManagerFolderReader)
        co_return std::nullopt;
    const QPointer<ContextEngine> self(this);
    const FileManagerFolderRead read = co_await m_fileManagerFolderReader->readFrontWindow(token);
    if (!self || token.isCancelled() || read.kind() == FileManagerFolderRead::Kind::stale ||
        !isFrontmost(application.processIdentifier) || !isReadingAllowed(application))
        co_return std::nullopt;
    PinwellContext record = applicationRecord(application);
    if (const FileManagerFolderContext* folder = read.folder()) {
        record.windowTitle = text::trimmedNonEmpty(folder->displayName);
        record.fileManagerFolder = *folder;
        if (const FileManagerSelectedItemContext* item = read.selectedItem())
            record.fileManagerSelectedItem = *item;
    } else if (m_deepBrowserContextEnabled) {
        record.windowTitle = focusedWindowTitle(application.processIdentifier);
    }
    record.fileManagerSelectionState = read.selectionState();
    co_return record;
}

QCoro::Task<std::optional<PinwellContext>>
ContextEngine::readDocumentContext(RunningApplication application, CancellationToken token)
{
    const QPointer<ContextEngine> self(this);
    std::optional<DocumentContext> document;
    if (m_documentReader)
        document =
            co_await m_documentReader->readFocusedDocument(application.processIdentifier, token);
    if (!self || token.isCancelled() || !isFrontmost(application.processIdentifier) ||
        !isReadingAllowed(application))
        co_return std::nullopt;
    PinwellContext record = applicationRecord(application);
    if (m_deepBrowserContextEnabled)
        record.windowTitle = focusedWindowTitle(application.processIdentifier);
    record.documentContext = document;
    co_return record;
}

void ContextEngine::publishFileManagerRead(const std::optional<PinwellContext>& read,
                                           const PinwellContext& applicationRecord)
{
    if (applicationRecord.applicationId != fileManagerApplicationId())
        return;
    if (read) {
        const Reliability reliability = hasValidFileManagerFolder(*read) || read->windowTitle
                                            ? Reliability::reliable
                                            : Reliability::applicationOnly;
        publish(*read, reliability);
        return;
    }
    // The read was stale: only the application, its selection unknown.
    PinwellContext fileManager;
    fileManager.applicationId = fileManagerApplicationId();
    fileManager.applicationName = applicationRecord.applicationName;
    fileManager.displayIdentifier = applicationRecord.displayIdentifier;
    fileManager.createdAt = applicationRecord.createdAt;
    fileManager.fileManagerSelectionState = FileManagerSelectionState::unavailable;
    publish(fileManager, Reliability::applicationOnly);
}

bool ContextEngine::isExcludedWebsiteRemembered(const std::optional<QString>& applicationId) const
{
    const auto key = foldedApplicationIdentifier(applicationId);
    if (!key)
        return false;
    const auto remembered = m_excludedWebsiteURLs.constFind(*key);
    return remembered != m_excludedWebsiteURLs.constEnd() &&
           m_preferences.isIgnoredWebsite(*remembered);
}

void ContextEngine::publish(PinwellContext record, Reliability reliability, PublishOptions options)
{
    const auto key = foldedApplicationIdentifier(record.applicationId);
    std::optional<QString> website = record.urlString;
    if (const auto project = validFramerProject(record))
        website = project->normalizedURL;

    bool blocked = false;
    if (website) {
        if (key && m_preferences.isIgnoredWebsite(website)) {
            m_excludedWebsiteURLs.insert(*key, *website);
            blocked = true;
        } else if (key) {
            m_excludedWebsiteURLs.remove(*key);
        }
    } else {
        blocked = isExcludedWebsiteRemembered(record.applicationId);
    }

    const bool excluded = options.isExcluded || blocked;
    if (!blocked) {
        if (!options.isExcluded && !m_preferences.isPaused()) {
            m_captureBlockedByWebsite = false;
            if (onContextAvailabilityChanged)
                onContextAvailabilityChanged(true);
        }
    } else {
        m_captureBlockedByWebsite = true;
        if (onContextAvailabilityChanged)
            onContextAvailabilityChanged(false);
        record.windowTitle.reset();
        record.urlString.reset();
        record.documentPath.reset();
        record.documentContext.reset();
        record.framerProject.reset();
    }

    bool applicationDidChange = false;
    const bool unusable = !key || reliability == Reliability::unavailable;
    if (unusable) {
        PinwellContext reduced;
        reduced.createdAt = record.createdAt;
        record = reduced;
        reliability = Reliability::unavailable;
    } else {
        if (reliability == Reliability::applicationOnly)
            trimToApplication(record);
        applicationDidChange = m_observedApplicationId != key;
        m_observedApplicationId = key;
    }

    const ContextObservation observation{record, reliability, excluded, options.isSelfInteraction,
                                         applicationDidChange};
    m_latestObservation = observation;
    if (onObservationChanged)
        onObservationChanged(observation);

    if (!options.updatesCurrentContext || unusable || excluded)
        return;
    const QString previousKey = changeDetectionKey(m_currentContext);
    const QString newKey = changeDetectionKey(record);
    m_currentContext = record;
    if ((options.forcesChange || previousKey != newKey) && onContextChanged)
        onContextChanged(record);
}

} // namespace pinwell
