#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinwell::platform {

namespace {

mode_t toMode(QFileDevice::Permissions p)
{
    mode_t mode = 0;
    if (p & QFileDevice::ReadOwner)
        mode |= S_IRUSR;
    if (p & QFileDevice::WriteOwner)
        mode |= S_IWUSR;
    if (p & QFileDevice::ExeOwner)
        mode |= S_IXUSR;
    if (p & QFileDevice::ReadGroup)
        mode |= S_IRGRP;
    if (p & QFileDevice::WriteGroup)
        mode |= S_IWGRP;
    if (p & QFileDevice::ReadOther)
        mode |= S_IROTH;
    if (p & QFileDevice::WriteOther)
        mode |= S_IWOTH;
    return mode;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

void syncFolder(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// What mkostemp puts in place of the six X of the temporary name.
bool isTemporarySuffix(QStringView suffix)
{
    return suffix.size() == 6 && std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
               return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                      (c >= u'0' && c <= u'9');
           });
}

// "." + the target's name + "." + six characters: the temporary files of writeFileAtomically.
bool isTemporaryName(const QString& name)
{
    return name.size() >= 9 && name.startsWith(u'.') && name[name.size() - 7] == u'.' &&
           isTemporarySuffix(QStringView(name).right(6));
}

// When the file was last changed, to the millisecond: a save killed half a second before the
// start is as stale as one killed an hour before.
qint64 modifiedMSecs(const struct stat& st)
{
    return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
}

int removeStaleIn(const QString& folder, const QDateTime& before, bool descend)
{
    const QByteArray encodedFolder = QFile::encodeName(folder);
    struct stat st {};
    if (::lstat(encodedFolder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return 0;
    const qint64 beforeMSecs = before.toMSecsSinceEpoch();
    int removed = 0;
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = folder + u'/' + name;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode) && descend)
            removed += removeStaleIn(path, before, false);
        else if (S_ISREG(st.st_mode) && isTemporaryName(name) && modifiedMSecs(st) < beforeMSecs &&
                 ::unlink(QFile::encodeName(path).constData()) == 0)
            ++removed;
    }
    return removed;
}

FileReadError readFailure(int error)
{
    return error == EACCES || error == EPERM ? FileReadError::notPermitted
                                             : FileReadError::unreadable;
}

} // namespace

FileWriteError causeOf(FileWriteError step, int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return FileWriteError::noSpace;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileWriteError::notPermitted;
    default:
        return step;
    }
}

int removeStaleTemporaryFiles(const QString& folder, const QDateTime& before)
{
    return removeStaleIn(QDir::cleanPath(folder), before, true);
}

Status<FileWriteError> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                           QFileDevice::Permissions permissions)
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    QByteArray temp = QFile::encodeName(info.absolutePath() + "/." + info.fileName() + ".XXXXXX");
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(causeOf(FileWriteError::cannotCreate));
    auto abandon = [&](FileWriteError step) {
        const FileWriteError error = causeOf(step);
        ::close(fd);
        ::unlink(temp.constData());
        return fail(error);
    };
    if (::fchmod(fd, toMode(permissions)) != 0 || !writeAll(fd, bytes))
        return abandon(FileWriteError::cannotWrite);
    if (::fsync(fd) != 0)
        return abandon(FileWriteError::cannotSync);
    if (::close(fd) != 0) {
        const FileWriteError error = causeOf(FileWriteError::cannotWrite);
        ::unlink(temp.constData());
        return fail(error);
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const FileWriteError error = causeOf(FileWriteError::cannotRename);
        ::unlink(temp.constData());
        return fail(error);
    }
    syncFolder(info.absolutePath());
    return ok();
}

Result<QByteArray, FileReadError> readFileLimited(const QString& path, qint64 maxBytes)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) != 0)
        return fail(errno == ENOENT ? FileReadError::missing : readFailure(errno));
    if (S_ISLNK(st.st_mode))
        return fail(FileReadError::symbolicLink);
    if (!S_ISREG(st.st_mode))
        return fail(FileReadError::notAFile);
    if (st.st_size > maxBytes)
        return fail(FileReadError::tooLarge);

    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(readFailure(errno));
    QByteArray bytes;
    // Room for the whole file at once: a large file read in pieces is copied again at every
    // growth of the buffer.
    bytes.reserve(qsizetype(st.st_size) + 1);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return fail(FileReadError::unreadable);
        }
        if (n == 0)
            break;
        if (bytes.size() + n > maxBytes) { // grew while we read it
            ::close(fd);
            return fail(FileReadError::tooLarge);
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    return ok(std::move(bytes));
}

std::optional<QString> keepUnreadableCopy(const QString& path)
{
    const QByteArray source = QFile::encodeName(path);
    for (int n = 0; n < 1000; ++n) {
        const QString keep = path + QStringLiteral(".unreadable") +
                             (n == 0 ? QString() : QStringLiteral(".%1").arg(n));
        const QByteArray target = QFile::encodeName(keep);
        struct stat st {};
        if (::lstat(target.constData(), &st) == 0)
            continue;
        if (::link(source.constData(), target.constData()) == 0)
            return keep;
        if (errno == EEXIST)
            continue;
        // Without hard links (some mounts), a whole copy does.
        if (QFile::copy(path, keep))
            return keep;
        break;
    }
    return std::nullopt;
}

bool ensurePrivateFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    return ::chmod(QFile::encodeName(path).constData(), S_IRWXU) == 0;
}

} // namespace pinwell::platform
