#pragma once

#include "Pinwell/model/FileIdentity.h"
#include "Platform/FileBookmarks.h"
#include "Platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <variant>

// Durable, verifiable references to files the user chose. A reference is a bookmark (opaque bytes
// of the platform) that records the file's identity; every use resolves it and proves, from the
// live identity of whatever now sits at the resolved location, that it is still the same file.
// Every operation is synchronous, keeps no state and may run on any thread.
namespace pinwell::FileBookmarkService {

using FileIdentity = pinwell::FileIdentity;
using platform::FileBookmarks;

enum class AccessError {
    invalidReference,
    invalidPath,
    missing,
    accessRevoked,
    identityUnavailable,
    identityChanged,
    indirectReference,
};

// The English sentence shown for the error (translated by whoever shows it).
QString message(AccessError error);

// No bookmark could be made of the file `fileName`; `reason` is the platform's own.
struct BookmarkCreationError {
    QString fileName;
    QString reason;
    bool operator==(const BookmarkCreationError&) const = default;
};
using MakeBookmarkError = std::variant<AccessError, BookmarkCreationError>;
// The sentence for the error, translated by `lookup` (a creation error's names the file).
QString message(const MakeBookmarkError& error,
                const std::function<QString(const QString&)>& lookup);

struct ResolvedReference {
    QUrl url;
    bool requiresSecurityScope = true;
    bool isStale = false;
    std::optional<FileIdentity> expectedIdentity;
    // What the bookmark recorded besides the identity: the file's path, birth and last change
    // when the bookmark was made. The identity check uses it to tell an editor's save in place
    // (a new inode at the same path) from another file put there.
    std::optional<platform::FileResourceValues> recorded;

    bool operator==(const ResolvedReference&) const = default;
};

struct Availability {
    struct Available {
        QUrl url;
        bool operator==(const Available&) const = default;
    };
    struct Moved {
        QUrl url;
        bool operator==(const Moved&) const = default;
    };
    struct Missing {
        bool operator==(const Missing&) const = default;
    };
    struct AccessRevoked {
        bool operator==(const AccessRevoked&) const = default;
    };
    enum class Kind { available, moved, missing, accessRevoked };

    std::variant<Available, Moved, Missing, AccessRevoked> value;

    Kind kind() const { return Kind(value.index()); }
    // The file's location for `available` and `moved`.
    std::optional<QUrl> url() const;
    bool operator==(const Availability&) const = default;
};

// The identity built from a set of resource values: the volume UUID must be UUID text; a
// document identifier, when present, must be valid and wins; otherwise the file identifier.
platform::Result<FileIdentity, AccessError>
identityFromResourceValues(const platform::FileResourceValues& values);

// The live identity of the item at a file URL. Symbolic links are refused.
platform::Result<FileIdentity, AccessError> fileIdentity(const QUrl& url,
                                                         const FileBookmarks& files);

// A bookmark of the file, handed out only when the file's identity stayed the same while it was
// made.
platform::Result<QByteArray, MakeBookmarkError> makeBookmark(const QUrl& url,
                                                             const FileBookmarks& files);

// The identity recorded inside a bookmark.
platform::Result<FileIdentity, AccessError> identityFromBookmark(const QByteArray& data,
                                                                 const FileBookmarks& files);

// Where the bookmark leads now. Nothing is read at the resolved location.
platform::Result<ResolvedReference, AccessError>
resolve(const std::optional<QByteArray>& bookmarkData, const QString& originalPath,
        const FileBookmarks& files);

// Proves that the item at the reference's location is the bookmarked file.
//
// The item is the bookmarked file when its identity equals the recorded one and, where both birth
// times are known, it was born at the recorded moment: an inode number freed by a deleted file
// can be given to the next file created, and the birth time tells the two apart.
//
// A file that an editor saved in place (written to a new file, then renamed over the old one)
// has a new inode and is accepted too, but only when all of these hold: the reference leads to
// the path the bookmark recorded; the item there is a regular file on the same volume, as the
// original was; its inode differs from the recorded one (a reused inode means the original was
// deleted before the new file was made, which a save by rename never does); and it was born after
// the recorded file was last modified, as a newer version of it must be. A file that existed
// before (moved or renamed into place) is refused.
platform::Status<AccessError> validateIdentity(const ResolvedReference& reference,
                                               const FileBookmarks& files);

// available, moved, missing or accessRevoked; never fails.
Availability availability(const std::optional<QByteArray>& bookmarkData,
                          const QString& originalPath, const FileBookmarks& files);

bool volumeSupportsPersistentObjectIDs(const QUrl& url, const FileBookmarks& files);

} // namespace pinwell::FileBookmarkService
