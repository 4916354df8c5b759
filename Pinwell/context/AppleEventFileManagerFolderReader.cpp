#include "Pinwell/context/AppleEventFileManagerFolderReader.h"

#include "Pinwell/context/AccessibilityDocumentContextReader.h"
#include "Pinwell/context/FileIdentityReader.h"

namespace pinwell {
namespace {

using Access = FileManagerFolderAccess;
using Selection = FileManagerSelectionState;

FileManagerFolderRead withoutFolder(Access access)
{
    return {std::nullopt, access, std::nullopt, Selection::unavailable, false};
}

FileManagerFolderRead stale()
{
    return {std::nullopt, Access::authorized, std::nullopt, Selection::unavailable, true};
}

FileManagerFolderRead folderOnly(const FileManagerWindowSnapshot& snapshot, Selection selection)
{
    return {snapshot.folder, Access::authorized, std::nullopt, selection, false};
}

} // namespace

QCoro::Task<FileManagerFolderRead>
AppleEventFileManagerFolderReader::readFrontWindow(bool requestAccess, CancellationToken token)
{
    if (token.isCancelled())
        co_return withoutFolder(Access::unavailable);
    qint32 status = co_await m_operations.permission(false);
    if (status == FolderWindowOperations::consentRequired && requestAccess) {
        if (m_requestedThisSession)
            co_return withoutFolder(Access::requiresConsent);
        m_requestedThisSession = true;
        status = co_await m_operations.permission(true);
    }
    if (status == FolderWindowOperations::consentRequired)
        co_return withoutFolder(Access::requiresConsent);
    if (status == FolderWindowOperations::notPermitted)
        co_return withoutFolder(Access::denied);
    if (status != FolderWindowOperations::permitted)
        co_return withoutFolder(Access::unavailable);

    const auto reply = co_await m_operations.execute();
    if (token.isCancelled())
        co_return withoutFolder(Access::unavailable);
    if (!reply || reply->isEmpty() || reply->first() == u"stale")
        co_return stale();
    const auto snapshot = FileManagerWindowSnapshot::make(*reply);
    if (!snapshot) {
        if (reply->first() == u"unavailable")
            co_return withoutFolder(Access::authorized);
        co_return stale();
    }
    if (snapshot->state != Selection::single)
        co_return folderOnly(*snapshot, snapshot->state);
    co_return co_await readSingleSelection(*snapshot, token);
}

QCoro::Task<bool>
AppleEventFileManagerFolderReader::secondRunAgrees(FileManagerWindowSnapshot first)
{
    const auto reply = co_await m_operations.execute();
    if (!reply)
        co_return false;
    co_return FileManagerWindowSnapshot::make(*reply) == first;
}

QCoro::Task<FileManagerFolderRead>
AppleEventFileManagerFolderReader::readSingleSelection(FileManagerWindowSnapshot snapshot,
                                                       CancellationToken token)
{
    // The window's own folder selected reads as no selection, once a second run agrees.
    if (snapshot.itemKind == u"folder") {
        const auto item = FileManagerFolderContext::validated(snapshot.itemURL, snapshot.itemName);
        if (item && item->normalizedURL == snapshot.folder.normalizedURL) {
            if (token.isCancelled())
                co_return stale();
            const bool agrees = co_await secondRunAgrees(snapshot);
            co_return agrees ? folderOnly(snapshot, Selection::none) : stale();
        }
    }

    const auto first = co_await m_operations.readItem(snapshot);
    std::optional<FileManagerSelectedItemContext> second;
    if (first)
        second = co_await m_operations.readItem(snapshot);
    if (token.isCancelled())
        co_return stale();
    const bool agrees = co_await secondRunAgrees(snapshot);
    if (!agrees)
        co_return stale();
    if (!first)
        co_return folderOnly(snapshot, Selection::unavailable);
    if (!second || *second != *first || token.isCancelled())
        co_return stale();
    co_return FileManagerFolderRead{snapshot.folder, Access::authorized, first, Selection::single,
                                    false};
}

std::optional<FileManagerSelectedItemContext>
AppleEventFileManagerFolderReader::readSelectedItem(const platform::FileBookmarks& files,
                                                    const FileManagerWindowSnapshot& snapshot)
{
    if (snapshot.state != Selection::single)
        return std::nullopt;
    std::optional<FileManagerSelectedItemContext::Kind> kind;
    if (snapshot.itemKind == u"file")
        kind = FileManagerSelectedItemContext::Kind::file;
    else if (snapshot.itemKind == u"folder")
        kind = FileManagerSelectedItemContext::Kind::folder;
    const auto url = AccessibilityDocumentContextReader::documentFileURL(snapshot.itemURL);
    if (!kind || !url)
        return std::nullopt;
    const QString path = url->toLocalFile();
    const auto values = files.resourceValues(path);
    const auto wanted = *kind == FileManagerSelectedItemContext::Kind::file
                            ? platform::FileKind::regular
                            : platform::FileKind::directory;
    if (!values || values->kind != wanted)
        return std::nullopt;
    const auto identity = readFileIdentity(files, path);
    if (!identity)
        return std::nullopt;
    const auto item = FileManagerSelectedItemContext::validated(snapshot.itemURL, snapshot.itemName,
                                                                *kind, *identity);
    if (!item || !FileManagerSelectedItemContext::isInside(snapshot.folder.normalizedURL, *item))
        return std::nullopt;
    return item;
}

} // namespace pinwell
