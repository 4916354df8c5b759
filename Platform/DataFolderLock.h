#pragma once

#include <QString>

namespace pinwell::platform {

// An advisory lock on the program's data folder, held while the object lives. The process that
// writes the folder holds it, so that a second process can tell that it would become a second
// writer. The lock is the kernel's (flock) on the file ".lock" in the folder: it ends with the
// process however the process ends, and programs the process starts do not inherit it. Where the
// lock file cannot be opened (a read-only folder that has none yet, a link in its place) the
// folder itself is locked instead; every copy of the program meets the same folder, so they all
// lock the same thing.
class DataFolderLock {
public:
    enum class Outcome {
        acquired,
        heldElsewhere, // another process holds the lock
        unavailable    // neither the lock file nor the folder can be locked
    };

    static constexpr auto fileName = ".lock";

    explicit DataFolderLock(QString folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Creates the folder when it is missing, then takes the lock without waiting; a lock already
    // held by this object answers acquired.
    Outcome acquire();
    bool isHeld() const { return m_descriptor >= 0; }

private:
    QString m_folder;
    int m_descriptor = -1;
};

} // namespace pinwell::platform
