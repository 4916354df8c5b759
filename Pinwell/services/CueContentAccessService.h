#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/services/FileBookmarkService.h"
#include "Platform/DesktopApplications.h"
#include "Platform/FileManager.h"
#include "Platform/ProcessStarter.h"
#include "Platform/UrlOpener.h"

#include <QUrl>
#include <functional>
#include <qcoro/qcorotask.h>

namespace pinwell {

// The errors of opening cue content. The enumeration of the service's own errors is declared
// first so that the failure type can name it.
namespace content_access {
enum class AccessError { invalidURL, unsupportedContent, openingFailed, revealingFailed };
// The task that asked for the operation was cancelled.
struct Cancelled {
    bool operator==(const Cancelled&) const = default;
};
} // namespace content_access

// Any failure of opening, revealing or previewing cue content.
using AccessFailure = std::variant<FileBookmarkService::AccessError, content_access::AccessError,
                                   content_access::Cancelled>;
// The English sentence shown for a failure (translated by whoever shows it).
QString message(content_access::AccessError error);
QString message(const AccessFailure& failure);

// Answers true once the task that asked for an operation has been cancelled. Empty: never.
using CancellationCheck = std::function<bool()>;

// How the controller and the cue views open cue content. Main thread.
class CueContentAccessing {
public:
    virtual ~CueContentAccessing() = default;
    virtual QCoro::Task<platform::Status<AccessFailure>> open(Continuation cue,
                                                              CancellationCheck cancelled = {}) = 0;
    virtual QCoro::Task<platform::Status<AccessFailure>>
    openPage(Continuation cue, CancellationCheck cancelled = {}) = 0;
    virtual QCoro::Task<platform::Status<AccessFailure>>
    revealFile(Continuation cue, CancellationCheck cancelled = {}) = 0;
};

// Opens what a cue points to: its web link, its file (after proving the bookmark still leads to
// the same file) or the page a note was left on, in the browser it was left in.
class CueContentAccessService final : public CueContentAccessing {
public:
    using AccessError = content_access::AccessError;
    using Status = platform::Status<AccessFailure>;

    struct Dependencies {
        std::function<platform::Result<FileBookmarkService::ResolvedReference,
                                       FileBookmarkService::AccessError>(
            const std::optional<QByteArray>&, const QString&)>
            resolveFile;
        std::function<bool(const QUrl&)> startAccessing;
        std::function<void(const QUrl&)> stopAccessing;
        std::function<bool(const QUrl&)> fileExists;
        std::function<platform::Status<FileBookmarkService::AccessError>(
            const FileBookmarkService::ResolvedReference&)>
            validateIdentity;
        std::function<QCoro::Task<Status>(const QUrl&)> openURL;
        std::function<QCoro::Task<Status>(const QUrl&)> revealURL;
        // Absent when the platform cannot open an address in a chosen application.
        std::function<QCoro::Task<Status>(const QUrl&, const QString&)> openBrowserURL;

        // The standard implementations over the given platform abilities (the program passes its
        // backends, tests pass fakes). The abilities must outlive every service made with them.
        static Dependencies over(const platform::FileBookmarks& files, platform::UrlOpener& opener,
                                 platform::FileManager& fileManager,
                                 const platform::DesktopApplications& applications,
                                 platform::ProcessStarter& starter);
    };

    explicit CueContentAccessService(Dependencies dependencies);

    // The program's test of a typed web link: trimmed, no white space inside, an http or https
    // address with a host.
    static std::optional<QUrl> webURL(const QString& text);
    // The page a note cue was left on, when it was left in a supported browser.
    static std::optional<QUrl> pageURL(const Continuation& cue);

    QCoro::Task<Status> open(Continuation cue, CancellationCheck cancelled = {}) override;
    QCoro::Task<Status> openPage(Continuation cue, CancellationCheck cancelled = {}) override;
    QCoro::Task<Status> revealFile(Continuation cue, CancellationCheck cancelled = {}) override;

    const Dependencies& dependencies() const { return m_dependencies; }

private:
    enum class FileUse { open, reveal };
    QCoro::Task<Status> useFile(Continuation cue, FileUse use, CancellationCheck cancelled);

    Dependencies m_dependencies;
};

} // namespace pinwell
