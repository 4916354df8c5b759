#pragma once

#include "Platform/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileDevice>
#include <QString>
#include <cerrno>
#include <optional>

namespace pinwell::platform {

// The step that failed; or, whatever the step, why: the disk (or the person's quota) is full, or
// the folder may not be written to (its permissions, a file system mounted read-only).
enum class FileWriteError {
    cannotCreate,
    cannotWrite,
    cannotSync,
    cannotRename,
    noSpace,
    notPermitted
};

// The error for `step` failing with the system's error number `error` (errno).
FileWriteError causeOf(FileWriteError step, int error = errno);

// Writes `bytes` to `path` so that readers only ever see the old file or the whole new one:
// a temporary file beside it, written, flushed to disk, renamed over the target, and the folder
// flushed. The temporary file is removed when anything fails.
Status<FileWriteError> writeFileAtomically(
    const QString& path, const QByteArray& bytes,
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner);

// Removes, from `folder` and the folders directly inside it, the temporary files that
// writeFileAtomically left behind when a save was interrupted (the process killed, the power
// lost), last changed before `before`. Only regular files with the temporary name form go;
// symbolic links are neither followed nor removed. Returns how many were removed.
int removeStaleTemporaryFiles(const QString& folder, const QDateTime& before);

// notPermitted: the file or a folder on its way may not be read by this user.
enum class FileReadError { missing, symbolicLink, notAFile, tooLarge, notPermitted, unreadable };

// Reads a whole regular file of at most `maxBytes`. Symbolic links are refused, so a link planted
// in our folders can neither redirect what we read nor make us overwrite its target later.
Result<QByteArray, FileReadError> readFileLimited(const QString& path, qint64 maxBytes);

// Keeps a copy of a file that could not be read beside it, under a name no earlier copy has
// ("<path>.unreadable", then ".unreadable.1", …): a hard link where the folder allows one (the
// file itself stays as it is), a whole copy otherwise. Answers the copy's path; none when no copy
// could be made.
std::optional<QString> keepUnreadableCopy(const QString& path);

// Creates `path` (and its parents) when missing and sets its mode to 0700. False when it cannot.
bool ensurePrivateFolder(const QString& path);

} // namespace pinwell::platform
