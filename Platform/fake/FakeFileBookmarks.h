#pragma once

#include "Platform/FileBookmarks.h"

#include <QMutex>
#include <map>

namespace pinwell::platform {

// An in-memory file system for tests. Items are added with the values the test wants read back
// (identifiers of any type included). A bookmark is a token that remembers the values of its item
// when it was made; resolving it finds the item that now has the recorded file identifier
// anywhere (stale when its path changed), else the recorded path.
class FakeFileBookmarks final : public FileBookmarks {
public:
    // Adds or replaces the item at `values.path`.
    void put(const FileResourceValues& values, bool readable = true);
    // A regular file with the given inode on the test volume, born at `birthTime`.
    void putFile(const QString& path, quint64 inode, qint64 birthTime = 1,
                 qint64 modificationTime = 1);
    void remove(const QString& path);
    void move(const QString& from, const QString& to);
    void setReadable(const QString& path, bool readable);
    void setVolumeSupportsPersistentObjectIDs(bool supported);
    void setBookmarkCreationError(std::optional<QString> error);
    void setResolutionFails(bool fails);
    // The values recorded in a bookmark, for tests that tamper with them.
    void setBookmarkValues(const QByteArray& data, const FileResourceValues& values);

    int startCount() const;
    int stopCount() const;
    int openAccessCount() const { return startCount() - stopCount(); }

    static QString volume() { return "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"; }

    std::optional<FileResourceValues> resourceValues(const QString& path) const override;
    bool volumeSupportsPersistentObjectIDs(const QString& path) const override;
    Result<QByteArray, QString> createBookmark(const QString& path) const override;
    std::optional<FileResourceValues>
    resourceValuesFromBookmark(const QByteArray& data) const override;
    std::optional<BookmarkResolution> resolveBookmark(const QByteArray& data) const override;
    bool startAccessing(const QString& path) const override;
    void stopAccessing(const QString& path) const override;
    bool fileExists(const QString& path) const override;

private:
    struct Item {
        FileResourceValues values;
        bool readable = true;
    };

    mutable QMutex m_mutex;
    std::map<QString, Item> m_items;
    mutable std::map<QByteArray, FileResourceValues> m_bookmarks;
    bool m_persistentIDs = true;
    std::optional<QString> m_creationError;
    bool m_resolutionFails = false;
    mutable int m_starts = 0;
    mutable int m_stops = 0;
};

} // namespace pinwell::platform
