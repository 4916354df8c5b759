/*
 * Holds the composer's unsaved note, link and file drafts and announces a value when it changes.
 * Adding files takes two steps: withFileAttachments checks a whole batch and returns the new list
 * without touching the draft, and setFileAttachments installs a list and takes the draft's URL and
 * bookmark from its first entry. The shelf works in a similar order: a store has to be attached,
 * by attachFileShelfStore or prepareFileShelf, before shelveFiles can add to it. What arrived in a
 * drop is found by comparing item ids before and after the add.
 */
#include "ComposerDrafts.h"

#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/services/CueContentAccessService.h"
#include "Pinwell/services/FileBookmarkService.h"
#include "Pinwell/storage/FileShelfStore.h"
#include "Pinwell/storage/StorageFiles.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace pinwell {

namespace {

QString lastPathComponent(const QString& path)
{
    // QFileInfo gives an empty name for a path ending in a slash, so the path is cleaned first:
    // "/home/docs/" gives "docs".
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

} // namespace

ComposerDrafts::ComposerDrafts(Services services, QObject* parent)
    : QObject(parent), m_files(services.files), m_localize(std::move(services.localize)),
      m_makeFileBookmark(std::move(services.makeFileBookmark)),
      m_makeFileShelfStore(std::move(services.makeFileShelfStore))
{
}

// Defined here, where FileShelfStore is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
ComposerDrafts::~ComposerDrafts() = default;

QString ComposerDrafts::localized(const QString& english) const
{
    return m_localize ? m_localize(english) : english;
}

void ComposerDrafts::setNoteDraft(const QString& value)
{
    // Setting the same text again emits neither signal, so the owner's follow-up runs for real
    // changes alone.
    if (publishChange(*this, m_noteDraft, value, &ComposerDrafts::noteDraftChanged))
        emit noteDraftEdited();
}

void ComposerDrafts::setLinkDraft(const QString& value)
{
    if (publishChange(*this, m_linkDraft, value, &ComposerDrafts::linkDraftChanged))
        emit linkDraftEdited();
}

void ComposerDrafts::setLinkMessageDraft(const QString& value)
{
    publishChange(*this, m_linkMessageDraft, value, &ComposerDrafts::linkMessageDraftChanged);
}

void ComposerDrafts::setFileMessageDraft(const QString& value)
{
    publishChange(*this, m_fileMessageDraft, value, &ComposerDrafts::fileMessageDraftChanged);
}

bool ComposerDrafts::hasFileDraft() const
{
    // The message is tested untrimmed, so one made of spaces still counts as a draft.
    return m_fileDraftURL.has_value() || !m_fileMessageDraft.isEmpty() ||
           !m_fileDraftAttachments.isEmpty();
}

platform::Result<QByteArray, QString> ComposerDrafts::makeFileBookmark(const QUrl& url) const
{
    // A maker given in the services replaces the bookmark service, and its error sentence is
    // passed on as it stands.
    if (m_makeFileBookmark)
        return m_makeFileBookmark(url);
    auto made = FileBookmarkService::makeBookmark(url, m_files);
    if (made.isError())
        return platform::fail(FileBookmarkService::message(
            made.error(), [this](const QString& english) { return localized(english); }));
    return platform::ok(std::move(made).value());
}

platform::Result<QList<FileAttachment>, QString>
ComposerDrafts::withFileAttachments(const QList<QUrl>& urls) const
{
    // Checked before any file is touched: one URL that is not local refuses the whole batch, and
    // so does an empty list.
    if (urls.isEmpty() ||
        std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return !url.isLocalFile(); }))
        return platform::fail(QStringLiteral("Choose local files or folders."));

    // The work is done on a copy, so a refusal halfway through leaves the draft as it was.
    QList<FileAttachment> working = m_fileDraftAttachments;
    // A draft can hold a file URL with no attachment list. That file becomes the first entry, with
    // its bookmark, so that the new files go after it instead of taking its place.
    if (working.isEmpty() && m_fileDraftURL) {
        const QString path = m_fileDraftURL->toLocalFile();
        working.append(FileAttachment{QUuid::createUuid(), lastPathComponent(path), path,
                                      m_droppedFileBookmark});
    }
    // Paths are compared in standardized form, against the draft and within the batch. With a.txt
    // in the draft, adding a.txt, b.txt and b.txt gives a.txt and b.txt.
    QSet<QString> known;
    for (const FileAttachment& attachment : std::as_const(working))
        known.insert(storage::standardizedPath(attachment.originalPath));

    const auto refusal = [this](const QString& description) {
        return platform::fail(
            filledTemplate(localized(QStringLiteral("These attachments could not be added. "
                                                    "Nothing in this batch was changed. {0}")),
                           {localized(description)}));
    };
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        const QString standardized = storage::standardizedPath(path);
        // A known file is skipped, not refused, so a batch of known files succeeds with nothing
        // added.
        if (known.contains(standardized))
            continue;
        known.insert(standardized);

        // Access stays open while the file is examined and its bookmark made. It is ended only if
        // it was really started, and each way out of the loop body from here on has to call
        // stopAccess.
        const bool accessing = m_files.startAccessing(path);
        const auto stopAccess = [&] {
            if (accessing)
                m_files.stopAccessing(path);
        };
        const auto values = m_files.resourceValues(path);
        if (!values) {
            stopAccess();
            return refusal(FileBookmarkService::message(FileBookmarkService::AccessError::missing));
        }
        // Anything that is neither a regular file nor a folder refuses the batch.
        if (values->kind != platform::FileKind::regular &&
            values->kind != platform::FileKind::directory) {
            stopAccess();
            return refusal(message(content_access::AccessError::unsupportedContent));
        }
        auto bookmark = makeFileBookmark(url);
        if (bookmark.isError()) {
            stopAccess();
            return refusal(bookmark.error());
        }
        working.append(FileAttachment{QUuid::createUuid(), lastPathComponent(path), path,
                                      std::move(bookmark).value()});
        stopAccess();
    }
    return platform::ok(std::move(working));
}

void ComposerDrafts::setFileAttachments(const QList<FileAttachment>& attachments)
{
    if (attachments.isEmpty()) {
        m_droppedFileBookmark.reset();
        publishChange(*this, m_fileDraftURL, std::optional<QUrl>(),
                      &ComposerDrafts::fileDraftURLChanged);
    } else {
        // Set before the URL is published, so a receiver of fileDraftURLChanged reads the bookmark
        // that belongs to the new file.
        m_droppedFileBookmark = attachments.first().bookmarkData;
        publishChange(*this, m_fileDraftURL,
                      std::optional<QUrl>(QUrl::fromLocalFile(attachments.first().originalPath)),
                      &ComposerDrafts::fileDraftURLChanged);
    }
    publishChange(*this, m_fileDraftAttachments, attachments,
                  &ComposerDrafts::fileDraftAttachmentsChanged);
    m_fileDraftWasDropped = !attachments.isEmpty();
}

void ComposerDrafts::removeFileAttachment(const QUuid& attachmentID)
{
    QList<FileAttachment> remaining = m_fileDraftAttachments;
    remaining.removeIf([&](const FileAttachment& entry) { return entry.id == attachmentID; });
    // Going through setFileAttachments promotes the next file when the first is removed: from a
    // and b, removing a makes b the draft's URL and bookmark.
    setFileAttachments(remaining);
}

void ComposerDrafts::removeFirstFileAttachment()
{
    if (!m_fileDraftAttachments.isEmpty()) {
        removeFileAttachment(m_fileDraftAttachments.first().id);
        return;
    }
    // With no list the draft may still be a lone URL, which is cleared here directly. The message
    // is kept.
    publishChange(*this, m_fileDraftURL, std::optional<QUrl>(),
                  &ComposerDrafts::fileDraftURLChanged);
    m_droppedFileBookmark.reset();
    m_fileDraftWasDropped = false;
}

void ComposerDrafts::clearFileDraft()
{
    publishChange(*this, m_fileDraftAttachments, QList<FileAttachment>(),
                  &ComposerDrafts::fileDraftAttachmentsChanged);
    publishChange(*this, m_fileDraftURL, std::optional<QUrl>(),
                  &ComposerDrafts::fileDraftURLChanged);
    // The message goes too, unlike in setFileAttachments, where an empty list clears just the
    // file.
    setFileMessageDraft(QString());
    m_droppedFileBookmark.reset();
    m_fileDraftWasDropped = false;
}

// ---- The file shelf. ----

void ComposerDrafts::setShowsFileShelf(bool value)
{
    publishChange(*this, m_showsFileShelf, value, &ComposerDrafts::showsFileShelfChanged);
}

void ComposerDrafts::setFileShelfViewportHeight(double value)
{
    publishChange(*this, m_fileShelfViewportHeight, value,
                  &ComposerDrafts::fileShelfViewportHeightChanged);
}

void ComposerDrafts::setFileShelfItemCount(int count)
{
    publishChange(*this, m_fileShelfItemCount, count, &ComposerDrafts::fileShelfItemCountChanged);
}

void ComposerDrafts::setFileShelfArrivalIDs(const QSet<QUuid>& ids)
{
    publishChange(*this, m_fileShelfArrivalIDs, ids, &ComposerDrafts::fileShelfArrivalIDsChanged);
}

void ComposerDrafts::attachFileShelfStore(FileShelfStore* store)
{
    // The earlier store is disconnected first, or its changes would go on overwriting the count of
    // the new one.
    QObject::disconnect(m_fileShelfSubscription);
    m_fileShelfSubscription = {};
    m_fileShelfStore = store;
    if (!store)
        return;
    m_fileShelfSubscription = connect(store, &FileShelfStore::itemsChanged, this, [this, store] {
        setFileShelfItemCount(int(store->items().size()));
    });
    // The signal reports later changes only, so the items already in the store are counted once
    // here.
    setFileShelfItemCount(int(store->items().size()));
}

bool ComposerDrafts::prepareFileShelf()
{
    // A store already attached is kept. One made here is owned by the drafts, and stays owned even
    // if another is attached later.
    if (!m_fileShelfStore && m_makeFileShelfStore) {
        m_ownFileShelfStore = m_makeFileShelfStore();
        attachFileShelfStore(m_ownFileShelfStore.get());
    }
    return m_fileShelfStore != nullptr;
}

bool ComposerDrafts::shelveFiles(const QList<QUrl>& urls, QPointF point)
{
    if (!m_fileShelfStore)
        return false;
    setShowsFileShelf(true);
    // add answers only yes or no, so the ids present beforehand are noted to tell the new items
    // apart: a and b before, a, b and c after, leaves c as arrived.
    QSet<QUuid> before;
    for (const FileAttachment& item : m_fileShelfStore->items())
        before.insert(item.id);
    // Set before the add, so whatever reacts to the new items reads the point of this drop.
    m_fileShelfDropPoint = point;
    if (!m_fileShelfStore->add(urls)) {
        // Clears the marks of an earlier drop, which would otherwise pass for this one's.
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
