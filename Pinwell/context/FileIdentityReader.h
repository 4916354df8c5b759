#pragma once

#include "Pinwell/model/FileIdentity.h"
#include "Platform/FileBookmarks.h"

#include <QString>
#include <optional>

namespace pinwell {

// The identity of the file at `path` with exactly one identifier: the document identifier where
// the volume keeps one, otherwise the file's own identifier. None for a symbolic link or an
// alias, and when the volume or both identifiers cannot be read.
std::optional<FileIdentity> readFileIdentity(const platform::FileBookmarks& files,
                                             const QString& path);
// The same, from the file's values already read.
std::optional<FileIdentity> fileIdentity(const platform::FileResourceValues& values);

} // namespace pinwell
