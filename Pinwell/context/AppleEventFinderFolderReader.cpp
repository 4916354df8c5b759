#include "Pinwell/context/AppleEventFinderFolderReader.h"

#include "Pinwell/context/AccessibilityDocumentContextReader.h"
#include "Pinwell/context/FileIdentityReader.h"

namespace pinwell {
namespace {

using Access = FinderFolderAccess;
using Selection = FinderSelectionState;

FinderFolderRead withoutFolder(Access access)
{
    return {std::nullopt, access, std::nullopt, Selection::unavailable, false};
}

FinderFolderRead stale()
{
    return {std::nullopt, Access::authorized, std::nullopt, Selection::unavailable, true};
}

FinderFolderRead folderOnly(const FinderWindowSnapshot& snapshot, Selection selection)
{
    return {snapshot.folder, Access::authorized, std::nullopt, selection, false};
}

} // namespace

QCoro::Task<FinderFolderRead> AppleEventFinderFolderReader::readFrontWindow(bool requestAccess,
                                                                            CancellationToken token)
{
    if (token.isCancelled())
        co_return withoutFolder(Access::unavailable);
    qint32 status = co_await m_operations.permission(false);
    if (status == FinderWindowOperations::consentRequired && requestAccess) {
        if (m_requestedThisSession)
            co_return withoutFolder(Access::requiresConsent);
        m_requestedThisSession = true;
        status = co_await m_operations.permission(true);
    }
    if (status == FinderWindowOperations::consentRequired)
        co_return withoutFolder(Access::requiresConsent);
    if (status == FinderWindowOperations::notPermitted)
        co_return withoutFolder(Access::denied);
    if (status != FinderWindowOperations::permitted)
        co_return withoutFolder(Access::unavailable);

    const auto reply = co_await m_operations.execute();
    if (token.isCancelled())
        co_return withoutFolder(Access::unavailable);
    if (!reply || reply->isEmpty() || reply->first() == u"stale")
        co_return stale();
    const auto snapshot = FinderWindowSnapshot::make(*reply);
    if (!snapshot) {
        if (reply->first() == u"unavailable")
            co_return withoutFolder(Access::authorized);
        co_return stale();
    }
    if (snapshot->state != Selection::single)
        co_return folderOnly(*snapshot, snapshot->state);
    co_return co_await readSingleSelection(*snapshot, token);
}

QCoro::Task<bool> AppleEventFinderFolderReader::secondRunAgrees(FinderWindowSnapshot first)
{
    const auto reply = co_await m_operations.execute();
    if (!reply)
        co_return false;
    co_return FinderWindowSnapshot::make(*reply) == first;
}

QCoro::Task<FinderFolderRead>
AppleEventFinderFolderReader::readSingleSelection(FinderWindowSnapshot snapshot,
                                                  CancellationToken token)
{
    // The window's own folder selected reads as no selection, once a second run agrees.
    if (snapshot.itemKind == u"folder") {
        const auto item = FinderFolderContext::validated(snapshot.itemURL, snapshot.itemName);
        if (item && item->normalizedURL == snapshot.folder.normalizedURL) {
            if (token.isCancelled())
                co_return stale();
            const bool agrees = co_await secondRunAgrees(snapshot);
            co_return agrees ? folderOnly(snapshot, Selection::none) : stale();
        }
    }

    const auto first = co_await m_operations.readItem(snapshot);
    std::optional<FinderSelectedItemContext> second;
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
    co_return FinderFolderRead{snapshot.folder, Access::authorized, first, Selection::single,
                               false};
}

std::optional<FinderSelectedItemContext>
AppleEventFinderFolderReader::readSelectedItem(const platform::FileBookmarks& files,
                                               const FinderWindowSnapshot& snapshot)
{
    if (snapshot.state != Selection::single)
        return std::nullopt;
    std::optional<FinderSelectedItemContext::Kind> kind;
    if (snapshot.itemKind == u"file")
        kind = FinderSelectedItemContext::Kind::file;
    else if (snapshot.itemKind == u"folder")
        kind = FinderSelectedItemContext::Kind::folder;
    const auto url = AccessibilityDocumentContextReader::documentFileURL(snapshot.itemURL);
    if (!kind || !url)
        return std::nullopt;
    const QString path = url->toLocalFile();
    const auto values = files.resourceValues(path);
    const auto wanted = *kind == FinderSelectedItemContext::Kind::file
                            ? platform::FileKind::regular
                            : platform::FileKind::directory;
    if (!values || values->kind != wanted)
        return std::nullopt;
    const auto identity = readFileIdentity(files, path);
    if (!identity)
        return std::nullopt;
    const auto item =
        FinderSelectedItemContext::validated(snapshot.itemURL, snapshot.itemName, *kind, *identity);
    if (!item || !FinderSelectedItemContext::isInside(snapshot.folder.normalizedURL, *item))
        return std::nullopt;
    return item;
}

} // namespace pinwell
