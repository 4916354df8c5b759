#pragma once

#include "Pinwell/storage/FileError.h"
#include "Platform/Result.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// The file steps every store here shares: bounded reads that refuse links, whole atomic writes,
// private folders and path checks. Failures come back as FileError values.
namespace pinwell::storage {

// Reads a whole regular file of at most `maxBytes`. A symbolic link is refused with
// readSymbolicLink, a file over the limit (or not a regular file) with readCorruptFile, a
// missing one with noSuchFile and one this user may not read with readNoPermission.
platform::Result<QByteArray, FileError> readFile(const QString& path, qint64 maxBytes);

// Replaces `path` with `bytes` in one step (a temporary file written, flushed and renamed). A
// full disk fails with writeDiskFull, a folder that may not be written to with
// writeReadOnlyFolder, anything else with writeFailed.
platform::Status<FileError>
writeFile(const QString& path, const QByteArray& bytes,
          QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner);

// Creates `path` and every missing parent; each folder made here gets mode 0700. Folders that
// already exist keep their mode.
platform::Status<FileError> createFolders(const QString& path);

// Fails with readNoPermission when any component of `path` is a symbolic link, except the
// system's own /var and /tmp links.
platform::Status<FileError> ensureNoSymbolicLinks(const QString& path);

// True when something (a link included) exists at `path`.
bool exists(const QString& path);
bool isSymbolicLink(const QString& path);

// The absolute path with "." and ".." resolved and repeated separators removed.
QString standardizedPath(const QString& path);

} // namespace pinwell::storage
