#pragma once

#include "Platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace pinwell::platform {

enum class FileKind { regular, directory, symbolicLink, other };

// What the file system says about one item, read fresh on every call. The identifier values keep
// the type they were read or decoded with (an invalid QVariant when there is none), so that a
// caller can refuse one that is malformed instead of having it silently mended here.
struct FileResourceValues {
    QString path;
    QVariant documentIdentifier; // none on Linux: no file system there keeps document identifiers
    QVariant fileIdentifier;     // the inode number
    QVariant volumeUUID;         // text
    std::optional<bool> isAliasFile;
    std::optional<bool> isSymbolicLink;
    FileKind kind = FileKind::other;
    std::optional<qint64> birthTime; // nanoseconds since 1970, where the file system keeps it
    std::optional<qint64> modificationTime; // nanoseconds since 1970

    bool operator==(const FileResourceValues&) const = default;
};

// Where a bookmark leads now. `isStale` is set when the bookmarked file was found somewhere
// other than the path recorded in the bookmark.
struct BookmarkResolution {
    QString path;
    bool isStale = false;

    bool operator==(const BookmarkResolution&) const = default;
};

// Durable references to files (bookmarks) and the identity facts of files. A bookmark is opaque
// bytes that record the file's location and identity when it was made; resolving it finds the
// file again. Every operation is safe to call from any thread at the same time.
class FileBookmarks {
public:
    virtual ~FileBookmarks() = default;

    // The item at `path` itself (a final symbolic link is not followed); none when it cannot be
    // read.
    virtual std::optional<FileResourceValues> resourceValues(const QString& path) const = 0;
    // True when the file identifiers of the item's volume stay with their file for its whole life.
    virtual bool volumeSupportsPersistentObjectIDs(const QString& path) const = 0;
    // A bookmark of the item at `path`, or the system's own reason why none was made.
    virtual Result<QByteArray, QString> createBookmark(const QString& path) const = 0;
    // The values recorded inside a bookmark; none when the bytes are not a bookmark.
    virtual std::optional<FileResourceValues>
    resourceValuesFromBookmark(const QByteArray& data) const = 0;
    // Finds the bookmarked item; none when the bytes are not a bookmark. Shows no interface and
    // mounts nothing.
    virtual std::optional<BookmarkResolution> resolveBookmark(const QByteArray& data) const = 0;
    // Access to an item a bookmark led to. Starting answers false when the program may not read
    // the item; every successful start is matched by one stop.
    virtual bool startAccessing(const QString& path) const = 0;
    virtual void stopAccessing(const QString& path) const = 0;
    // True when something exists at `path`, following symbolic links.
    virtual bool fileExists(const QString& path) const = 0;
};

} // namespace pinwell::platform
