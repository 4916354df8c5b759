#pragma once

#include "Pinwell/context/FileManagerFolderReading.h"
#include "Platform/FileBookmarks.h"

namespace pinwell {

// The three operations the folder reader builds on: the permission check, one reading of the
// front window (the reply texts of `FileManagerWindowSnapshot::make`, or "unavailable" or "stale"
// first; none when nothing usable came back) and the reading of a selected item.
class FolderWindowOperations {
public:
    // Permission statuses.
    static constexpr qint32 permitted = 0;
    static constexpr qint32 notPermitted = -1743;
    static constexpr qint32 consentRequired = -1744;

    virtual ~FolderWindowOperations() = default;
    virtual QCoro::Task<qint32> permission(bool askUser) = 0;
    virtual QCoro::Task<std::optional<QStringList>> execute() = 0;
    virtual QCoro::Task<std::optional<FileManagerSelectedItemContext>>
    readItem(FileManagerWindowSnapshot snapshot) = 0;
};

// Tells which folder the front file-manager window shows and which item, if exactly one, is
// selected there. Checks the permission first (asking the user at most once while the program
// runs) and reads twice where a change under its feet could mislead, answering stale rather than
// a mixture of two moments.
class AppleEventFileManagerFolderReader final : public FileManagerFolderReading {
public:
    explicit AppleEventFileManagerFolderReader(FolderWindowOperations& operations)
        : m_operations(operations)
    {
    }

    QCoro::Task<FileManagerFolderRead> readFrontWindow(bool requestAccess,
                                                       CancellationToken token = {}) override;

    bool requestedThisSession() const { return m_requestedThisSession; }

    // The selected item of a single selection, checked against the file system: it must still be
    // a file or folder as reported, have an identity and lie inside the window's folder.
    static std::optional<FileManagerSelectedItemContext>
    readSelectedItem(const platform::FileBookmarks& files,
                     const FileManagerWindowSnapshot& snapshot);

private:
    QCoro::Task<FileManagerFolderRead> readSingleSelection(FileManagerWindowSnapshot snapshot,
                                                           CancellationToken token);
    QCoro::Task<bool> secondRunAgrees(FileManagerWindowSnapshot first);

    FolderWindowOperations& m_operations;
    bool m_requestedThisSession = false;
};

} // namespace pinwell
