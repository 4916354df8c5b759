#pragma once

#include "Pinwell/context/FileManagerFolderReading.h"
#include "Platform/Accessibility.h"
#include "Platform/FileBookmarks.h"

namespace pinwell::platform {
class Workspace;
}

namespace pinwell {

// Reads the folder the front file-manager window shows from what the window itself shows: its
// location field (through accessibility) or a window title that is an absolute path, checked to
// be a folder. A window that shows neither is unavailable; a window that changed during the read,
// or whose folder does not make a valid place, is stale. Reading what a window shows needs no
// consent.
class FileManagerFolderReader final : public FileManagerFolderReading {
public:
    FileManagerFolderReader(const platform::Workspace& workspace,
                            platform::Accessibility& accessibility,
                            const platform::FileBookmarks& files)
        : m_workspace(workspace), m_accessibility(accessibility), m_files(files)
    {
    }

    QCoro::Task<FileManagerFolderRead> readFrontWindow(CancellationToken token = {}) override;

    // The folder a window title names: the whole title, or the part before a " - ", " – " or
    // " — " that file managers put before their own name, when it is an absolute path, a path
    // under "~" or a local file address of a folder.
    std::optional<QString> folderFromTitle(const QString& title) const;

private:
    QCoro::Task<std::optional<QString>> folderFromLocationField(qint32 processIdentifier);
    bool isFolder(const QString& path) const;

    const platform::Workspace& m_workspace;
    platform::Accessibility& m_accessibility;
    const platform::FileBookmarks& m_files;
};

} // namespace pinwell
