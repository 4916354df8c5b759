#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/LinkPreviewSnapshot.h"
#include "Pinwell/storage/FileError.h"
#include "Platform/Result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

namespace pinwell {

// The folder of link-preview snapshots and the work of LinkPreviewStore, done synchronously.
// Holds no cache: every call lists the folder again. Only files named "<UUID>.json" are
// snapshot files; nothing else in the folder is ever read or deleted.
class LinkPreviewFolder {
public:
    static constexpr qint64 defaultBudget = 268'435'456;
    static constexpr qint64 maxSnapshotBytes = 430'080;

    explicit LinkPreviewFolder(QString directory, qint64 budget = defaultBudget);

    const QString& directory() const { return m_directory; }

    struct SnapshotFile {
        QString path;
        QUuid cueID;
        qint64 size = 0;
        bool isRegularFile = false;
        bool isSymbolicLink = false;
    };
    // The snapshot files, in listing order; fails when the folder is a symbolic link.
    platform::Result<QList<SnapshotFile>, FileError> snapshotFiles() const;

    // Every argument must be the complete list of stored cues (see LinkPreviewStoring).
    platform::Result<QHash<QUuid, LinkPreviewSnapshot>, FileError>
    loadSnapshots(const QList<Continuation>& cues) const;
    platform::Status<FileError> save(const LinkPreviewSnapshot& snapshot) const;
    platform::Status<FileError> removeSnapshot(const QUuid& cueID) const;
    platform::Status<FileError> removeAll() const;

    // Compact JSON, dates in seconds since 2001, images as Base64.
    static QByteArray encode(const LinkPreviewSnapshot& snapshot);
    // A valid snapshot read from a file's bytes; none otherwise.
    static std::optional<LinkPreviewSnapshot> decode(const QByteArray& bytes);

private:
    QString m_directory;
    qint64 m_budget;
};

} // namespace pinwell
