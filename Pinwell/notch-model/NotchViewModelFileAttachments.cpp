// The files of the composer's file draft, and files dropped on the notch.
#include "NotchViewModel.h"

#include "Pinwell/services/CueContentAccessService.h"
#include "Pinwell/services/FileBookmarkService.h"
#include "Pinwell/storage/FileShelfStore.h"
#include "Pinwell/storage/StorageFiles.h"

#include <QDir>
#include <QFileInfo>

namespace pinwell {

namespace {

QString lastPathComponent(const QString& path)
{
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

bool isOpenComposer(const NotchState& state)
{
    const auto kind = state.kind();
    return kind == NotchState::Kind::choosingAttachment || kind == NotchState::Kind::enteringNote ||
           kind == NotchState::Kind::attaching;
}

} // namespace

bool NotchViewModel::acceptsFileDrop(const QList<QUrl>& urls)
{
    if (m_saving->isSaving() || m_pill.displayState() != NotchDisplayState::expanded ||
        !isOpenComposer(m_pill.state()))
        return false;
    return addFileAttachments(urls);
}

bool NotchViewModel::addFileAttachments(const QList<QUrl>& urls)
{
    if (urls.isEmpty() ||
        std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return !url.isLocalFile(); })) {
        setValidationMessage(QStringLiteral("Choose local files or folders."));
        return false;
    }

    QList<FileAttachment> working = m_fileDraftAttachments;
    if (working.isEmpty() && m_fileDraftURL) {
        const QString path = m_fileDraftURL->toLocalFile();
        working.append(FileAttachment{QUuid::createUuid(), lastPathComponent(path), path,
                                      m_droppedFileBookmark});
    }
    QSet<QString> known;
    for (const FileAttachment& attachment : std::as_const(working))
        known.insert(storage::standardizedPath(attachment.originalPath));

    const auto fail = [this](const QString& description) {
        setValidationMessage(
            withDescription(QStringLiteral("These attachments could not be added. "
                                           "Nothing in this batch was changed. {0}"),
                            description));
        return false;
    };
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        const QString standardized = storage::standardizedPath(path);
        if (known.contains(standardized))
            continue;
        known.insert(standardized);

        const bool accessing = m_files.startAccessing(path);
        const auto stopAccess = [&] {
            if (accessing)
                m_files.stopAccessing(path);
        };
        const auto values = m_files.resourceValues(path);
        if (!values) {
            stopAccess();
            return fail(FileBookmarkService::message(FileBookmarkService::AccessError::missing));
        }
        if (values->kind != platform::FileKind::regular &&
            values->kind != platform::FileKind::directory) {
            stopAccess();
            return fail(message(content_access::AccessError::unsupportedContent));
        }
        auto bookmark = makeFileBookmark(url);
        if (bookmark.isError()) {
            stopAccess();
            return fail(bookmark.error());
        }
        working.append(FileAttachment{QUuid::createUuid(), lastPathComponent(path), path,
                                      std::move(bookmark).value()});
        stopAccess();
    }

    selectComposerType(AttachmentType::file);
    m_droppedFileBookmark = working.first().bookmarkData;
    setFileDraftURL(QUrl::fromLocalFile(working.first().originalPath));
    setFileDraftAttachments(working);
    m_fileDraftWasDropped = true;
    return true;
}

void NotchViewModel::removeFileAttachment(const FileAttachment& attachment)
{
    if (m_saving->isSaving())
        return;
    QList<FileAttachment> remaining = m_fileDraftAttachments;
    remaining.removeIf([&](const FileAttachment& entry) { return entry.id == attachment.id; });
    if (remaining.isEmpty()) {
        m_droppedFileBookmark.reset();
        setFileDraftURL(std::nullopt);
    } else {
        m_droppedFileBookmark = remaining.first().bookmarkData;
        setFileDraftURL(QUrl::fromLocalFile(remaining.first().originalPath));
    }
    setFileDraftAttachments(remaining);
    if (remaining.isEmpty())
        m_fileDraftWasDropped = false;
    setValidationMessage(std::nullopt);
}

void NotchViewModel::removeFirstFileAttachment()
{
    if (m_saving->isSaving())
        return;
    if (!m_fileDraftAttachments.isEmpty()) {
        removeFileAttachment(m_fileDraftAttachments.first());
        return;
    }
    setFileDraftURL(std::nullopt);
    m_droppedFileBookmark.reset();
    m_fileDraftWasDropped = false;
    setValidationMessage(std::nullopt);
}

bool NotchViewModel::acceptDroppedFiles(const QList<QUrl>& urls, QPointF point)
{
    if (m_saving->isSaving() || urls.isEmpty())
        return false;
    if (!m_fileShelfStore && m_makeFileShelfStore) {
        m_ownFileShelfStore = m_makeFileShelfStore();
        attachFileShelfStore(m_ownFileShelfStore.get());
    }
    if (!m_fileShelfStore)
        return false;
    selectComposerType(AttachmentType::file);
    setShowsFileShelf(true);

    QSet<QUuid> before;
    for (const FileAttachment& item : m_fileShelfStore->items())
        before.insert(item.id);
    m_fileShelfDropPoint = point;
    if (!m_fileShelfStore->add(urls)) {
        setFileShelfArrivalIDs({});
        return false;
    }
    QSet<QUuid> arrived;
    for (const FileAttachment& item : m_fileShelfStore->items())
        if (!before.contains(item.id))
            arrived.insert(item.id);
    setFileShelfArrivalIDs(arrived);
    return true;
}

} // namespace pinwell
