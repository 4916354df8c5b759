#pragma once

#include "Pinwell/context/FinderFolderReading.h"
#include "Platform/FileBookmarks.h"

namespace pinwell {

// The three operations the folder reader builds on: the permission check, one reading of the
// front window (the reply texts of `FinderWindowSnapshot::make`, or "unavailable" or "stale"
// first; none when nothing usable came back) and the reading of a selected item.
class FinderWindowOperations {
public:
    // Permission statuses.
    static constexpr qint32 permitted = 0;
    static constexpr qint32 notPermitted = -1743;
    static constexpr qint32 consentRequired = -1744;

    virtual ~FinderWindowOperations() = default;
    virtual QCoro::Task<qint32> permission(bool askUser) = 0;
    virtual QCoro::Task<std::optional<QStringList>> execute() = 0;
    virtual QCoro::Task<std::optional<FinderSelectedItemContext>>
    readItem(FinderWindowSnapshot snapshot) = 0;
};

// Tells which folder the front file-manager window shows and which item, if exactly one, is
// selected there. Checks the permission first (asking the user at most once while the program
// runs) and reads twice where a change under its feet could mislead, answering stale rather than
// a mixture of two moments.
class AppleEventFinderFolderReader final : public FinderFolderReading {
public:
    explicit AppleEventFinderFolderReader(FinderWindowOperations& operations)
        : m_operations(operations)
    {
    }

    QCoro::Task<FinderFolderRead> readFrontWindow(bool requestAccess,
                                                  CancellationToken token = {}) override;

    bool requestedThisSession() const { return m_requestedThisSession; }

    // The selected item of a single selection, checked against the file system: it must still be
    // a file or folder as reported, have an identity and lie inside the window's folder.
    static std::optional<FinderSelectedItemContext>
    readSelectedItem(const platform::FileBookmarks& files, const FinderWindowSnapshot& snapshot);

private:
    QCoro::Task<FinderFolderRead> readSingleSelection(FinderWindowSnapshot snapshot,
                                                      CancellationToken token);
    QCoro::Task<bool> secondRunAgrees(FinderWindowSnapshot first);

    FinderWindowOperations& m_operations;
    bool m_requestedThisSession = false;
};

} // namespace pinwell
