#include "StorageFiles.h"

#include "Platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace pinwell::storage {

using platform::fail;
using platform::ok;

namespace {

bool lstatPath(const QString& path, struct stat& st)
{
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The link target as stored, or nothing when it cannot be read.
std::optional<QByteArray> linkTarget(const QString& path)
{
    QByteArray buffer(4096, '\0');
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer.data(), 4096);
    if (n < 0 || n >= 4096)
        return std::nullopt;
    buffer.truncate(n);
    return buffer;
}

FileError::Code writeFailure(platform::FileWriteError error)
{
    switch (error) {
    case platform::FileWriteError::noSpace:
        return FileError::Code::writeDiskFull;
    case platform::FileWriteError::notPermitted:
        return FileError::Code::writeReadOnlyFolder;
    default:
        return FileError::Code::writeFailed;
    }
}

} // namespace

platform::Result<QByteArray, FileError> readFile(const QString& path, qint64 maxBytes)
{
    auto read = platform::readFileLimited(path, maxBytes);
    if (read)
        return ok(std::move(read).value());
    switch (read.error()) {
    case platform::FileReadError::missing:
        return fail(FileError::of(FileError::Code::noSuchFile, path));
    case platform::FileReadError::symbolicLink:
        return fail(FileError::of(FileError::Code::readSymbolicLink, path));
    case platform::FileReadError::notAFile:
    case platform::FileReadError::tooLarge:
        return fail(FileError::of(FileError::Code::readCorruptFile, path));
    case platform::FileReadError::notPermitted:
        return fail(FileError::of(FileError::Code::readNoPermission, path));
    case platform::FileReadError::unreadable:
        break;
    }
    return fail(FileError::of(FileError::Code::readFailed, path));
}

platform::Status<FileError> writeFile(const QString& path, const QByteArray& bytes,
                                      QFileDevice::Permissions permissions)
{
    auto written = platform::writeFileAtomically(path, bytes, permissions);
    if (written)
        return ok();
    return fail(FileError::of(writeFailure(written.error()), path));
}

platform::Status<FileError> createFolders(const QString& path)
{
    const QString clean = standardizedPath(path);
    QStringList missing;
    QString current = clean;
    struct stat st {};
    while (!current.isEmpty() && current != "/" && !lstatPath(current, st)) {
        missing.prepend(current);
        current = QDir::cleanPath(current + "/..");
    }
    if (!current.isEmpty() && current != "/" && !S_ISDIR(st.st_mode))
        return fail(FileError::of(FileError::Code::writeFailed, current));
    for (const QString& folder : missing) {
        if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST)
            return fail(FileError::of(
                writeFailure(platform::causeOf(platform::FileWriteError::cannotCreate)), folder));
    }
    if (!lstatPath(clean, st) || !S_ISDIR(st.st_mode))
        return fail(FileError::of(FileError::Code::writeFailed, clean));
    return ok();
}

platform::Status<FileError> ensureNoSymbolicLinks(const QString& path)
{
    QString current = standardizedPath(path);
    while (!current.isEmpty() && current != "/") {
        if (isSymbolicLink(current)) {
            const auto target = linkTarget(current);
            const bool systemLink = target && ((current == "/var" && *target == "private/var") ||
                                               (current == "/tmp" && *target == "private/tmp"));
            if (!systemLink)
                return fail(FileError::of(FileError::Code::readNoPermission, current));
        }
        current = QDir::cleanPath(current + "/..");
    }
    return ok();
}

bool exists(const QString& path)
{
    struct stat st {};
    return lstatPath(path, st);
}

bool isSymbolicLink(const QString& path)
{
    struct stat st {};
    return lstatPath(path, st) && S_ISLNK(st.st_mode);
}

QString standardizedPath(const QString& path)
{
    QString clean =
        QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    // ".." at the root stays at the root.
    while (clean.startsWith("/../") || clean == "/..")
        clean = clean == "/.." ? "/" : clean.mid(3);
    return clean;
}

} // namespace pinwell::storage
