#include "Platform/linux/LinuxFileBookmarks.h"
#include "Platform/JsonDocumentText.h"

#include "Platform/linux/MountTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace pinwell::platform {

namespace {

const QString recordFormat = "pinwell.bookmark";
constexpr int recordVersion = 1;

struct LiveFile {
    FileResourceValues values;
    quint64 device = 0;
};

qint64 nanoseconds(const struct statx_timestamp& t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

FileKind kindOf(quint16 mode)
{
    if (S_ISREG(mode))
        return FileKind::regular;
    if (S_ISDIR(mode))
        return FileKind::directory;
    if (S_ISLNK(mode))
        return FileKind::symbolicLink;
    return FileKind::other;
}

QString kindText(FileKind kind)
{
    switch (kind) {
    case FileKind::regular:
        return "regular";
    case FileKind::directory:
        return "directory";
    case FileKind::symbolicLink:
        return "symbolicLink";
    case FileKind::other:
        break;
    }
    return "other";
}

FileKind kindFromText(const QString& text)
{
    if (text == "regular")
        return FileKind::regular;
    if (text == "directory")
        return FileKind::directory;
    if (text == "symbolicLink")
        return FileKind::symbolicLink;
    return FileKind::other;
}

std::optional<LiveFile> readFile(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct statx info {};
    if (::statx(AT_FDCWD, encoded.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return std::nullopt;
    LiveFile file;
    FileResourceValues& values = file.values;
    values.path = path;
    values.fileIdentifier = QVariant::fromValue<quint64>(info.stx_ino);
    values.kind = kindOf(info.stx_mode);
    values.isAliasFile = false;
    values.isSymbolicLink = values.kind == FileKind::symbolicLink;
    if (info.stx_mask & STATX_BTIME)
        values.birthTime = nanoseconds(info.stx_btime);
    if (info.stx_mask & STATX_MTIME)
        values.modificationTime = nanoseconds(info.stx_mtime);
    file.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    if (auto mount = mountHolding(currentMounts(), info.stx_dev_major, info.stx_dev_minor,
                                  QDir::cleanPath(QFileInfo(path).absoluteFilePath())))
        values.volumeUUID = volumeUUID(*mount);
    return file;
}

std::optional<quint64> unsignedIdentifier(const QVariant& value)
{
    bool okay = false;
    const qulonglong number = value.toULongLong(&okay);
    if (!okay || number == 0)
        return std::nullopt;
    return number;
}

// The item at `candidate` is the recorded file: same inode on the same volume, and born at the
// same moment when both birth times are known (an inode number freed by a deleted file may be
// given to a new one).
bool isRecordedFile(const FileResourceValues& candidate, const FileResourceValues& recorded)
{
    const auto inode = unsignedIdentifier(recorded.fileIdentifier);
    if (!inode || unsignedIdentifier(candidate.fileIdentifier) != inode)
        return false;
    if (candidate.volumeUUID.toString() != recorded.volumeUUID.toString())
        return false;
    return !candidate.birthTime || !recorded.birthTime || candidate.birthTime == recorded.birthTime;
}

bool isFolderEntry(int dirFd, const dirent* entry)
{
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_UNKNOWN)
        return false;
    struct stat info {};
    return ::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(info.st_mode);
}

// Breadth-first search below the recorded folder, then below its parent, for the recorded inode:
// a file moved into a subfolder of its folder is found however crowded the parent is. Directory
// entries carry their inode number, so only a hit is examined further.
std::optional<QString> searchNearby(const FileResourceValues& recorded)
{
    const auto inode = unsignedIdentifier(recorded.fileIdentifier);
    if (!inode)
        return std::nullopt;
    const QString folder = QFileInfo(recorded.path).path();
    const QString parent = QFileInfo(folder).path();
    std::deque<std::pair<QString, int>> queue{{folder, 2}};
    std::optional<QString> parentLeft;
    if (parent != folder)
        parentLeft = parent;
    QSet<QString> visited;
    int examined = 0;
    while (examined < LinuxFileBookmarks::searchLimit) {
        if (queue.empty()) {
            if (!parentLeft)
                break;
            queue.emplace_back(*std::exchange(parentLeft, std::nullopt), 2);
        }
        const auto [current, depth] = queue.front();
        queue.pop_front();
        if (visited.contains(current))
            continue;
        visited.insert(current);
        DIR* dir = ::opendir(QFile::encodeName(current).constData());
        if (!dir)
            continue;
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            if (++examined > LinuxFileBookmarks::searchLimit)
                break;
            const QString path =
                (current == "/" ? QString() : current) + '/' + QFile::decodeName(name);
            if (entry->d_ino == *inode && path != recorded.path) {
                const auto candidate = readFile(path);
                if (candidate && isRecordedFile(candidate->values, recorded)) {
                    ::closedir(dir);
                    return path;
                }
            }
            if (depth > 1 && isFolderEntry(::dirfd(dir), entry))
                queue.emplace_back(path, depth - 1);
        }
        ::closedir(dir);
    }
    return std::nullopt;
}

} // namespace

std::optional<FileResourceValues> LinuxFileBookmarks::resourceValues(const QString& path) const
{
    if (auto file = readFile(path))
        return file->values;
    return std::nullopt;
}

bool LinuxFileBookmarks::volumeSupportsPersistentObjectIDs(const QString& path) const
{
    struct statx info {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE,
                &info) != 0)
        return false;
    const auto mount = mountHolding(currentMounts(), info.stx_dev_major, info.stx_dev_minor,
                                    QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    return mount && hasStableInodes(mount->fsType);
}

QByteArray LinuxFileBookmarks::encodeRecord(const FileResourceValues& values, quint64 device)
{
    QJsonObject record{{"format", recordFormat},
                       {"version", recordVersion},
                       {"path", values.path},
                       {"device", qint64(device)},
                       {"kind", kindText(values.kind)}};
    if (values.fileIdentifier.isValid())
        record["fileIdentifier"] = QJsonValue::fromVariant(values.fileIdentifier);
    if (values.documentIdentifier.isValid())
        record["documentIdentifier"] = QJsonValue::fromVariant(values.documentIdentifier);
    if (values.volumeUUID.isValid())
        record["volumeUUID"] = values.volumeUUID.toString();
    if (values.birthTime)
        record["birthTime"] = *values.birthTime;
    if (values.modificationTime)
        record["modificationTime"] = *values.modificationTime;
    return jsonDocumentText(QJsonDocument(record), QJsonDocument::Compact);
}

Result<QByteArray, QString> LinuxFileBookmarks::createBookmark(const QString& path) const
{
    const auto file = readFile(path);
    if (!file)
        return fail(qt_error_string(errno));
    return ok(encodeRecord(file->values, file->device));
}

std::optional<FileResourceValues>
LinuxFileBookmarks::resourceValuesFromBookmark(const QByteArray& data) const
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject record = document.object();
    const QString path = record["path"].toString();
    if (record["format"].toString() != recordFormat || record["version"].toInt() != recordVersion ||
        !path.startsWith('/'))
        return std::nullopt;
    FileResourceValues values;
    values.path = path;
    values.kind = kindFromText(record["kind"].toString());
    values.isAliasFile = false;
    values.isSymbolicLink = values.kind == FileKind::symbolicLink;
    for (const auto& [key, field] : {std::pair{"fileIdentifier", &values.fileIdentifier},
                                     std::pair{"documentIdentifier", &values.documentIdentifier},
                                     std::pair{"volumeUUID", &values.volumeUUID}}) {
        const QJsonValue value = record[key];
        if (!value.isUndefined() && !value.isNull())
            *field = value.toVariant();
    }
    if (record["birthTime"].isDouble())
        values.birthTime = record["birthTime"].toInteger();
    if (record["modificationTime"].isDouble())
        values.modificationTime = record["modificationTime"].toInteger();
    return values;
}

std::optional<BookmarkResolution> LinuxFileBookmarks::resolveBookmark(const QByteArray& data) const
{
    const auto recorded = resourceValuesFromBookmark(data);
    if (!recorded)
        return std::nullopt;
    if (const auto here = readFile(recorded->path); here && isRecordedFile(here->values, *recorded))
        return BookmarkResolution{recorded->path, false};
    if (auto moved = searchNearby(*recorded))
        return BookmarkResolution{*moved, true};
    return BookmarkResolution{recorded->path, false};
}

bool LinuxFileBookmarks::startAccessing(const QString& path) const
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(encoded.constData(), &info) != 0 || S_ISLNK(info.st_mode))
        return true; // nothing to read here; the existence and identity checks report it
    const int mode = S_ISDIR(info.st_mode) ? (R_OK | X_OK) : R_OK;
    return ::access(encoded.constData(), mode) == 0;
}

void LinuxFileBookmarks::stopAccessing(const QString&) const
{
}

bool LinuxFileBookmarks::fileExists(const QString& path) const
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace pinwell::platform
