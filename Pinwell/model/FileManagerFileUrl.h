#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Checks shared by the file manager folder and selected-item records.
namespace pinwell::fileManager {

// The decoded path of a plain local file address: at most 8192 UTF-8 bytes, scheme "file", no
// user, password, port, query or fragment, host empty or "localhost", and a decoded path that
// begins with "/" and holds no NUL character. Nothing when any test fails.
std::optional<QString> checkedFilePath(const QString& address);

// The path's pieces with "." skipped and ".." removing the piece before it; nothing when a ".."
// has no piece to remove.
std::optional<QStringList> resolvedPieces(const QString& path);

// Trims the name and collapses inner runs of white space; falls back to `fallback` when the
// result is empty, contains "/" or is longer than 255 characters.
QString displayNameOr(const QString& name, const QString& fallback);

} // namespace pinwell::fileManager
