#pragma once

#include "Platform/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileDevice>
#include <QString>

namespace pinwell::platform {

enum class FileWriteError { cannotCreate, cannotWrite, cannotSync, cannotRename };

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

enum class FileReadError { missing, symbolicLink, notAFile, tooLarge, unreadable };

// Reads a whole regular file of at most `maxBytes`. Symbolic links are refused, so a link planted
// in our folders can neither redirect what we read nor make us overwrite its target later.
Result<QByteArray, FileReadError> readFileLimited(const QString& path, qint64 maxBytes);

// Creates `path` (and its parents) when missing and sets its mode to 0700. False when it cannot.
bool ensurePrivateFolder(const QString& path);

} // namespace pinwell::platform
