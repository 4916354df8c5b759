#include "LinkPreviewFolder.h"
#include "Platform/JsonDocumentText.h"

#include "Pinwell/storage/StorageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace pinwell {

using platform::fail;
using platform::ok;

namespace {

const JsonOptions snapshotJson{JsonDateForm::secondsSinceReferenceDate};

std::optional<QUuid> identityOfName(const QString& name)
{
    if (!name.endsWith(".json"))
        return std::nullopt;
    return parseUuid(QStringView(name).chopped(5));
}

QString fileName(const QUuid& cueID)
{
    return uuidText(cueID) + ".json";
}

platform::Status<FileError> deleteFile(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return ok();
    return fail(FileError::of(FileError::Code::writeFailed, path));
}

} // namespace

LinkPreviewFolder::LinkPreviewFolder(QString directory, qint64 budget)
    : m_directory(std::move(directory)), m_budget(budget)
{
}

QByteArray LinkPreviewFolder::encode(const LinkPreviewSnapshot& snapshot)
{
    return platform::jsonDocumentText(QJsonDocument(toJson(snapshot, snapshotJson)),
                                      QJsonDocument::Compact);
}

std::optional<LinkPreviewSnapshot> LinkPreviewFolder::decode(const QByteArray& bytes)
{
    auto snapshot =
        fromJson<LinkPreviewSnapshot>(QJsonDocument::fromJson(bytes).object(), snapshotJson);
    if (!snapshot || !snapshot.value().isValid())
        return std::nullopt;
    return std::move(snapshot).value();
}

platform::Result<QList<LinkPreviewFolder::SnapshotFile>, FileError>
LinkPreviewFolder::snapshotFiles() const
{
    QList<SnapshotFile> files;
    if (!storage::exists(m_directory))
        return ok(files);
    if (storage::isSymbolicLink(m_directory))
        return fail(FileError::of(FileError::Code::readNoPermission, m_directory));
    QDir dir(m_directory);
    if (!dir.isReadable())
        return fail(FileError::of(FileError::Code::readFailed, m_directory));
    const QStringList names = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        const auto id = identityOfName(name);
        if (!id)
            continue;
        SnapshotFile file;
        file.path = m_directory + "/" + name;
        file.cueID = *id;
        struct stat st {};
        if (::lstat(QFile::encodeName(file.path).constData(), &st) != 0)
            return fail(FileError::of(FileError::Code::readFailed, file.path));
        file.size = st.st_size;
        file.isRegularFile = S_ISREG(st.st_mode);
        file.isSymbolicLink = S_ISLNK(st.st_mode);
        files.append(file);
    }
    return ok(files);
}

platform::Result<QHash<QUuid, LinkPreviewSnapshot>, FileError>
LinkPreviewFolder::loadSnapshots(const QList<Continuation>& cues) const
{
    QHash<QUuid, QString> links;
    for (const Continuation& cue : cues) {
        const auto* link = cue.payload.as<ContinuationPayload::Link>();
        if (link && !links.contains(cue.id))
            links.insert(cue.id, link->url);
    }
    auto files = snapshotFiles();
    if (!files)
        return fail(files.error());
    QHash<QUuid, LinkPreviewSnapshot> snapshots;
    for (const SnapshotFile& file : files.value()) {
        if (file.isSymbolicLink || !file.isRegularFile)
            continue;
        const auto link = links.constFind(file.cueID);
        if (link == links.constEnd()) {
            if (auto deleted = deleteFile(file.path); !deleted)
                return fail(deleted.error());
            continue;
        }
        if (file.size > maxSnapshotBytes)
            continue;
        auto bytes = storage::readFile(file.path, maxSnapshotBytes);
        if (!bytes)
            continue;
        std::optional<LinkPreviewSnapshot> snapshot = decode(bytes.value());
        if (!snapshot || snapshot->cueID != file.cueID)
            continue;
        if (snapshot->originalURL != *link) {
            if (auto deleted = deleteFile(file.path); !deleted)
                return fail(deleted.error());
            continue;
        }
        snapshots.insert(file.cueID, std::move(*snapshot));
    }
    return ok(std::move(snapshots));
}

platform::Status<FileError> LinkPreviewFolder::save(const LinkPreviewSnapshot& snapshot) const
{
    if (!snapshot.isValid())
        return fail(FileError::of(FileError::Code::writeInvalidFileName));
    auto files = snapshotFiles();
    if (!files)
        return fail(files.error());
    if (auto folder = storage::createFolders(m_directory); !folder)
        return folder;
    const QString target = m_directory + "/" + fileName(snapshot.cueID);
    qint64 used = 0;
    for (const SnapshotFile& file : files.value()) {
        if (file.path != target)
            used += file.size;
    }
    QByteArray data = encode(snapshot);
    if (used + data.size() > m_budget) {
        LinkPreviewSnapshot lean = snapshot;
        lean.version = 1;
        lean.favicon.reset();
        lean.image.reset();
        data = encode(lean);
    }
    if (used + data.size() > m_budget)
        return fail(FileError::of(FileError::Code::writeOutOfSpace, target));
    return storage::writeFile(target, data);
}

platform::Status<FileError> LinkPreviewFolder::removeSnapshot(const QUuid& cueID) const
{
    auto files = snapshotFiles();
    if (!files)
        return fail(files.error());
    const QString name = uuidText(cueID);
    for (const SnapshotFile& file : files.value()) {
        if (QFileInfo(file.path).completeBaseName() != name)
            continue;
        if (auto deleted = deleteFile(file.path); !deleted)
            return deleted;
    }
    return ok();
}

platform::Status<FileError> LinkPreviewFolder::removeAll() const
{
    auto files = snapshotFiles();
    if (!files)
        return fail(files.error());
    for (const SnapshotFile& file : files.value()) {
        if (auto deleted = deleteFile(file.path); !deleted)
            return deleted;
    }
    return ok();
}

} // namespace pinwell
