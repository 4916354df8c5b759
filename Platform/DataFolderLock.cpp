#include "Platform/DataFolderLock.h"
#include "Platform/AtomicFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pinwell::platform {

namespace {

int openLockFile(const QByteArray& folder)
{
    const QByteArray path = folder + '/' + DataFolderLock::fileName;
    const int descriptor =
        ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor >= 0 || (errno != EACCES && errno != EROFS))
        return descriptor;
    // flock needs no write access: a lock file made in an earlier run serves read-only.
    return ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}

} // namespace

DataFolderLock::DataFolderLock(QString folder) : m_folder(std::move(folder))
{
}

DataFolderLock::~DataFolderLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor); // closing the last descriptor releases the lock
}

DataFolderLock::Outcome DataFolderLock::acquire()
{
    if (m_descriptor >= 0)
        return Outcome::acquired;
    if (m_folder.isEmpty())
        return Outcome::unavailable;
    ensurePrivateFolder(m_folder);
    const QByteArray folder = QFile::encodeName(m_folder);
    int descriptor = openLockFile(folder);
    if (descriptor < 0)
        descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return Outcome::unavailable;
    int result = 0;
    do {
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(descriptor);
        return held ? Outcome::heldElsewhere : Outcome::unavailable;
    }
    m_descriptor = descriptor;
    return Outcome::acquired;
}

} // namespace pinwell::platform
