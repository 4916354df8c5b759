#pragma once

#include "Pinwell/notch-model/PublishedValue.h"

#include "Pinwell/model/Continuation.h"
#include "Platform/FileBookmarks.h"
#include "Platform/Result.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

namespace pinwell {

class FileShelfStore;

// What the composer holds besides the checklist: the note, the link with its message, the file
// draft with its attachments and message, and the file shelf the file draft takes files from
// (its item count, the items that arrived last, where they were dropped). Each published value
// is announced only when it changes. Main thread only.
class ComposerDrafts : public QObject {
    Q_OBJECT

    Q_PROPERTY(QString noteDraft READ noteDraft WRITE setNoteDraft NOTIFY noteDraftChanged)
    Q_PROPERTY(QString linkDraft READ linkDraft WRITE setLinkDraft NOTIFY linkDraftChanged)
    Q_PROPERTY(QString linkMessageDraft READ linkMessageDraft WRITE setLinkMessageDraft NOTIFY
                   linkMessageDraftChanged)
    Q_PROPERTY(std::optional<QUrl> fileDraftURL READ fileDraftURL NOTIFY fileDraftURLChanged)
    Q_PROPERTY(QString fileMessageDraft READ fileMessageDraft WRITE setFileMessageDraft NOTIFY
                   fileMessageDraftChanged)
    Q_PROPERTY(QList<pinwell::FileAttachment> fileDraftAttachments READ fileDraftAttachments NOTIFY
                   fileDraftAttachmentsChanged)
    Q_PROPERTY(bool showsFileShelf READ showsFileShelf WRITE setShowsFileShelf NOTIFY
                   showsFileShelfChanged)
    Q_PROPERTY(int fileShelfItemCount READ fileShelfItemCount NOTIFY fileShelfItemCountChanged)
    Q_PROPERTY(double fileShelfViewportHeight READ fileShelfViewportHeight WRITE
                   setFileShelfViewportHeight NOTIFY fileShelfViewportHeightChanged)
    Q_PROPERTY(
        QSet<QUuid> fileShelfArrivalIDs READ fileShelfArrivalIDs NOTIFY fileShelfArrivalIDsChanged)

public:
    // Owned by whoever builds the drafts and outliving them.
    struct Services {
        // The file system facts behind bookmarks and file checks.
        const platform::FileBookmarks& files;
        // The language lookup: the English text in the chosen language.
        std::function<QString(const QString&)> localize;
        // A bookmark of a chosen file, or the sentence saying why none could be made. Empty:
        // the bookmark service over `files`.
        std::function<platform::Result<QByteArray, QString>(const QUrl&)> makeFileBookmark;
        // The file shelf made when a drop arrives before one was attached.
        std::function<std::unique_ptr<FileShelfStore>()> makeFileShelfStore;
    };

    explicit ComposerDrafts(Services services, QObject* parent = nullptr);
    ~ComposerDrafts() override;

    const QString& noteDraft() const { return m_noteDraft; }
    void setNoteDraft(const QString& value);
    const QString& linkDraft() const { return m_linkDraft; }
    void setLinkDraft(const QString& value);
    const QString& linkMessageDraft() const { return m_linkMessageDraft; }
    void setLinkMessageDraft(const QString& value);

    // ---- The file draft: the first attachment is the cue's file, the others go with it. ----

    const std::optional<QUrl>& fileDraftURL() const { return m_fileDraftURL; }
    const QList<FileAttachment>& fileDraftAttachments() const { return m_fileDraftAttachments; }
    const std::optional<QByteArray>& droppedFileBookmark() const { return m_droppedFileBookmark; }
    // Whether the files came by drop, the picker or the shelf rather than as the place itself.
    bool fileDraftWasDropped() const { return m_fileDraftWasDropped; }
    const QString& fileMessageDraft() const { return m_fileMessageDraft; }
    void setFileMessageDraft(const QString& value);
    // A file, a message or attachments.
    bool hasFileDraft() const;
    // The attachments with the local files at `urls` added after them, each file once, all or
    // none; changes nothing. Refused with the sentence why (English when it names no file
    // problem; one that carries a description is translated already).
    platform::Result<QList<FileAttachment>, QString>
    withFileAttachments(const QList<QUrl>& urls) const;
    // The file draft becomes `attachments`: the first is the file, none clears the file.
    void setFileAttachments(const QList<FileAttachment>& attachments);
    void removeFileAttachment(const QUuid& attachmentID);
    void removeFirstFileAttachment();
    // Forgets the file, its attachments and its message.
    void clearFileDraft();
    // A bookmark of `url`, or the sentence (translated) saying why none could be made.
    platform::Result<QByteArray, QString> makeFileBookmark(const QUrl& url) const;
    const platform::FileBookmarks& files() const { return m_files; }

    // ---- The file shelf. ----

    bool showsFileShelf() const { return m_showsFileShelf; }
    void setShowsFileShelf(bool value);
    int fileShelfItemCount() const { return m_fileShelfItemCount; }
    double fileShelfViewportHeight() const { return m_fileShelfViewportHeight; }
    void setFileShelfViewportHeight(double value);
    // The items the last drop added, for the shelf to highlight.
    const QSet<QUuid>& fileShelfArrivalIDs() const { return m_fileShelfArrivalIDs; }
    QPointF fileShelfDropPoint() const { return m_fileShelfDropPoint; }
    FileShelfStore* fileShelfStore() const { return m_fileShelfStore; }
    // The coordinator attaches the shared shelf; the drafts follow its items.
    void attachFileShelfStore(FileShelfStore* store);
    // Makes the drafts' own shelf when none is attached; false when there is none to drop on.
    bool prepareFileShelf();
    // Shows the shelf with the files at `urls` added and marked as arrived; false (none
    // marked) when the shelf refused them.
    bool shelveFiles(const QList<QUrl>& urls, QPointF point);

signals:
    void noteDraftChanged();
    // After noteDraftChanged has reached every receiver: the owner's follow-up of an edit.
    void noteDraftEdited();
    void linkDraftChanged();
    // After linkDraftChanged has reached every receiver: the owner's follow-up of an edit.
    void linkDraftEdited();
    void linkMessageDraftChanged();
    void fileDraftURLChanged();
    void fileMessageDraftChanged();
    void fileDraftAttachmentsChanged();
    void showsFileShelfChanged();
    void fileShelfItemCountChanged();
    void fileShelfViewportHeightChanged();
    void fileShelfArrivalIDsChanged();

private:
    QString localized(const QString& english) const;
    void setFileShelfItemCount(int count);
    void setFileShelfArrivalIDs(const QSet<QUuid>& ids);

    const platform::FileBookmarks& m_files;
    std::function<QString(const QString&)> m_localize;
    std::function<platform::Result<QByteArray, QString>(const QUrl&)> m_makeFileBookmark;
    std::function<std::unique_ptr<FileShelfStore>()> m_makeFileShelfStore;

    QString m_noteDraft;
    QString m_linkDraft;
    QString m_linkMessageDraft;

    std::optional<QUrl> m_fileDraftURL;
    QString m_fileMessageDraft;
    QList<FileAttachment> m_fileDraftAttachments;
    std::optional<QByteArray> m_droppedFileBookmark;
    bool m_fileDraftWasDropped = false;

    bool m_showsFileShelf = false;
    int m_fileShelfItemCount = 0;
    double m_fileShelfViewportHeight = 58;
    QSet<QUuid> m_fileShelfArrivalIDs;
    QPointF m_fileShelfDropPoint;
    QMetaObject::Connection m_fileShelfSubscription;
    FileShelfStore* m_fileShelfStore = nullptr;
    std::unique_ptr<FileShelfStore> m_ownFileShelfStore;
};

} // namespace pinwell
