#pragma once

#include "Platform/FileBookmarks.h"

namespace pinwell::platform {

// Bookmarks of our own on Linux: a small versioned JSON record of the file's path, device,
// inode, birth time (statx), last modification, kind and volume UUID. Resolving a bookmark looks
// at the recorded path first and, when the recorded file is no longer there, searches the
// recorded folder and its parent (two levels deep, at most `searchLimit` entries) for the same
// inode, so that a file renamed or moved nearby is found again. Access needs no grant on Linux:
// starting it only checks that the item may be read.
class LinuxFileBookmarks final : public FileBookmarks {
public:
    static constexpr int searchLimit = 2000;

    std::optional<FileResourceValues> resourceValues(const QString& path) const override;
    bool volumeSupportsPersistentObjectIDs(const QString& path) const override;
    Result<QByteArray, QString> createBookmark(const QString& path) const override;
    std::optional<FileResourceValues>
    resourceValuesFromBookmark(const QByteArray& data) const override;
    std::optional<BookmarkResolution> resolveBookmark(const QByteArray& data) const override;
    bool startAccessing(const QString& path) const override;
    void stopAccessing(const QString& path) const override;
    bool fileExists(const QString& path) const override;

    // The record's encoding, public for tests.
    static QByteArray encodeRecord(const FileResourceValues& values, quint64 device);
};

} // namespace pinwell::platform
