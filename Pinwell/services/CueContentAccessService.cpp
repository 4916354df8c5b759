/*
 * Opens what a cue points to, or shows its file in the file manager, and reports the outcome as a
 * status. Links and pages are turned into checked URLs and handed on, while files pass through
 * useFile, which resolves the stored reference and verifies it before use. Outside effects go
 * through the callables in Dependencies; over() binds these to the platform objects. Failures
 * travel as AccessFailure values, which message() turns into text.
 */
#include "Pinwell/services/CueContentAccessService.h"

#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/storage/CueContentAddress.h"

#include <QFileInfo>

namespace pinwell {

using platform::fail;
using platform::ok;
using BookmarkError = FileBookmarkService::AccessError;
using Status = CueContentAccessService::Status;

namespace {

// Lets bookmark errors, content errors and cancellation share one return path, since each converts
// to AccessFailure.
Status failure(AccessFailure failure)
{
    return fail(std::move(failure));
}

// The URL is taken by value so that the coroutine frame owns its copy; a reference to the caller's
// URL could dangle. The other helper coroutines do the same.
QCoro::Task<Status> openWith(platform::UrlOpener* opener, QUrl url)
{
    if (opener->openUrl(url))
        co_return ok();
    co_return failure(content_access::AccessError::openingFailed);
}

// Selects the item in the file manager; without one, opens the folder that holds it.
QCoro::Task<Status> revealWith(platform::FileManager* fileManager, platform::UrlOpener* opener,
                               QUrl url)
{
    const QList<QUrl> items{url};
    const bool shown = co_await fileManager->showItems(items);
    if (shown)
        co_return ok();
    // For /home/docs/plan.txt this opens /home/docs, never the file itself.
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).path());
    if (opener->openUrl(folder))
        co_return ok();
    co_return failure(content_access::AccessError::revealingFailed);
}

// Starts the desktop entry of the application with the address as its argument. An entry whose
// Exec line quotes a field code is never handed the address; the default opener takes it.
QCoro::Task<Status> openInApplication(const platform::DesktopApplications* applications,
                                      platform::ProcessStarter* starter,
                                      platform::UrlOpener* opener, QUrl url, QString applicationId)
{
    // An unknown application id yields no command and ends in openingFailed. The default opener is
    // used only for an entry that quotes a field code.
    const auto application = applications->application(applicationId);
    if (application && platform::execQuotesFieldCode(application->exec))
        co_return co_await openWith(opener, url);
    const auto command =
        application ? platform::commandLineFor(*application, {url}) : std::optional<QStringList>();
    // The order matters: command is set only when application is, so testing it first makes the
    // later dereferences valid. The first item is the program and the rest are its arguments.
    if (!command ||
        !starter->startDetached(command->first(), command->mid(1), application->workingDirectory))
        co_return failure(content_access::AccessError::openingFailed);
    co_return ok();
}

} // namespace

QString message(content_access::AccessError error)
{
    switch (error) {
    case content_access::AccessError::invalidURL:
        return "This cue does not contain a valid http or https link.";
    case content_access::AccessError::unsupportedContent:
        return "Read this cue in Details. It does not have an attachment to open.";
    case content_access::AccessError::openingFailed:
        return "The desktop could not open this item. Check that an application is available to "
               "open "
               "it.";
    case content_access::AccessError::revealingFailed:
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enumeration.
        break;
    }
    return "The file manager could not show this file. Try opening it again.";
}

QString message(const AccessFailure& failure)
{
    if (const auto* bookmark = std::get_if<BookmarkError>(&failure))
        return FileBookmarkService::message(*bookmark);
    if (const auto* content = std::get_if<content_access::AccessError>(&failure))
        return message(*content);
    // Reached when the failure holds neither error type, as with Cancelled.
    return "The operation was cancelled.";
}

CueContentAccessService::Dependencies CueContentAccessService::Dependencies::over(
    const platform::FileBookmarks& files, platform::UrlOpener& opener,
    platform::FileManager& fileManager, const platform::DesktopApplications& applications,
    platform::ProcessStarter& starter)
{
    // The lambdas capture these pointers by value, not the function's parameters. They own
    // nothing, so the five platform objects must outlive every copy of the returned Dependencies.
    const platform::FileBookmarks* fs = &files;
    platform::UrlOpener* open = &opener;
    platform::FileManager* manager = &fileManager;
    const platform::DesktopApplications* apps = &applications;
    platform::ProcessStarter* start = &starter;
    Dependencies d;
    d.resolveFile = [fs](const std::optional<QByteArray>& data, const QString& path) {
        return FileBookmarkService::resolve(data, path, *fs);
    };
    d.startAccessing = [fs](const QUrl& url) { return fs->startAccessing(url.toLocalFile()); };
    d.stopAccessing = [fs](const QUrl& url) { fs->stopAccessing(url.toLocalFile()); };
    d.fileExists = [fs](const QUrl& url) { return fs->fileExists(url.toLocalFile()); };
    d.validateIdentity = [fs](const FileBookmarkService::ResolvedReference& reference) {
        return FileBookmarkService::validateIdentity(reference, *fs);
    };
    d.openURL = [open](const QUrl& url) { return openWith(open, url); };
    d.revealURL = [manager, open](const QUrl& url) { return revealWith(manager, open, url); };
    d.openBrowserURL = [apps, start, open](const QUrl& url, const QString& applicationId) {
        return openInApplication(apps, start, open, url, applicationId);
    };
    return d;
}

CueContentAccessService::CueContentAccessService(Dependencies dependencies)
    : m_dependencies(std::move(dependencies))
{
}

std::optional<QUrl> CueContentAccessService::webURL(const QString& text)
{
    return pinwell::webURL(text);
}

std::optional<QUrl> CueContentAccessService::pageURL(const Continuation& cue)
{
    return pinwell::pageURL(cue);
}

// Cancellation is checked once here, before anything is opened; for a file, useFile checks again
// after resolving it. A payload that is neither link nor file is unsupported.
QCoro::Task<Status> CueContentAccessService::open(Continuation cue, CancellationCheck cancelled)
{
    if (cancelled && cancelled())
        co_return failure(content_access::Cancelled());
    if (const auto* link = cue.payload.as<ContinuationPayload::Link>()) {
        const auto url = webURL(link->url);
        if (!url)
            co_return failure(AccessError::invalidURL);
        co_return co_await m_dependencies.openURL(*url);
    }
    if (cue.payload.as<ContinuationPayload::File>())
        co_return co_await useFile(std::move(cue), FileUse::open, std::move(cancelled));
    co_return failure(AccessError::unsupportedContent);
}

QCoro::Task<Status> CueContentAccessService::openPage(Continuation cue, CancellationCheck cancelled)
{
    if (cancelled && cancelled())
        co_return failure(content_access::Cancelled());
    const auto url = pageURL(cue);
    // Both parts are required: a page URL without a recorded application is refused with
    // invalidURL, not sent to the default opener.
    if (!url || !cue.context.applicationId)
        co_return failure(AccessError::invalidURL);
    if (!m_dependencies.openBrowserURL)
        co_return failure(AccessError::openingFailed);
    co_return co_await m_dependencies.openBrowserURL(*url, *cue.context.applicationId);
}

// Not a coroutine itself: it moves its arguments into useFile and returns that task, so a payload
// without a file fails there.
QCoro::Task<Status> CueContentAccessService::revealFile(Continuation cue,
                                                        CancellationCheck cancelled)
{
    return useFile(std::move(cue), FileUse::reveal, std::move(cancelled));
}

// Resolve, start access, check existence and identity, use, and stop access on every way out
// once it was started.
QCoro::Task<Status> CueContentAccessService::useFile(Continuation cue, FileUse use,
                                                     CancellationCheck cancelled)
{
    // Points into cue, which this coroutine holds by value, so it stays valid while the frame
    // lives.
    const auto* file = cue.payload.as<ContinuationPayload::File>();
    if (!file)
        co_return failure(AccessError::unsupportedContent);
    const auto resolved = m_dependencies.resolveFile(file->bookmarkData, file->originalPath);
    if (!resolved)
        co_return failure(resolved.error());
    const FileBookmarkService::ResolvedReference reference = resolved.value();
    const QUrl url = reference.url;
    if (!url.isLocalFile())
        co_return failure(BookmarkError::invalidReference);
    const bool scoped = reference.requiresSecurityScope;
    // A refused start returns directly, since there is no access to stop.
    if (scoped && !m_dependencies.startAccessing(url))
        co_return failure(BookmarkError::accessRevoked);
    // From here on, outcomes are collected in result instead of returned, so that control reaches
    // stopAccessing below. Existence is tested before identity, so a vanished file is reported as
    // missing and not as a failed identity check.
    Status result = ok();
    if (cancelled && cancelled())
        result = failure(content_access::Cancelled());
    else if (!m_dependencies.fileExists(url))
        result = failure(BookmarkError::missing);
    else if (auto verified = m_dependencies.validateIdentity(reference); !verified)
        result = failure(verified.error());
    else if (use == FileUse::open)
        result = co_await m_dependencies.openURL(url);
    else
        result = co_await m_dependencies.revealURL(url);
    // Runs after the open or reveal has been awaited, so access lasts for the whole request, and
    // only if it was started above.
    if (scoped)
        m_dependencies.stopAccessing(url);
    co_return result;
}

} // namespace pinwell
