#include "Platform/DataFolderLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace pinwell::platform {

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
    const QByteArray path = QFile::encodeName(m_folder + QLatin1Char('/') + fileName);
    const int descriptor =
        ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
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
