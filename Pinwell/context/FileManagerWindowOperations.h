#pragma once

#include "Pinwell/context/AppleEventFileManagerFolderReader.h"
#include "Platform/Accessibility.h"

namespace pinwell::platform {
class Workspace;
}

namespace pinwell {

// The folder reader's operations for the desktop's file managers, which take no scripts: the
// folder is read from what the front file-manager window shows, its location field (through
// accessibility) or a window title that is an absolute path, checked to be a folder. The
// selection cannot be read, so a folder comes with the selection state unavailable; a window
// that shows neither answers "unavailable", and a window that changed during the read "stale".
// Reading what a window shows needs no consent.
class FileManagerWindowOperations final : public FolderWindowOperations {
public:
    FileManagerWindowOperations(const platform::Workspace& workspace,
                                platform::Accessibility& accessibility,
                                const platform::FileBookmarks& files)
        : m_workspace(workspace), m_accessibility(accessibility), m_files(files)
    {
    }

    QCoro::Task<qint32> permission(bool askUser) override;
    QCoro::Task<std::optional<QStringList>> execute() override;
    QCoro::Task<std::optional<FileManagerSelectedItemContext>>
    readItem(FileManagerWindowSnapshot snapshot) override;

    // The folder a window title names: the whole title, or the part before a " - ", " – " or
    // " — " that file managers put before their own name, when it is an absolute path of a
    // folder.
    std::optional<QString> folderFromTitle(const QString& title) const;

private:
    QCoro::Task<std::optional<QString>> folderFromLocationField(qint32 processIdentifier);
    bool isFolder(const QString& path) const;

    const platform::Workspace& m_workspace;
    platform::Accessibility& m_accessibility;
    const platform::FileBookmarks& m_files;
};

} // namespace pinwell
