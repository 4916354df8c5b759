#pragma once

#include "Pinwell/model/JsonCoding.h"

#include <QString>
#include <optional>

namespace pinwell {

// The folder shown in the front file manager window.
struct FileManagerFolderContext {
    QString normalizedURL; // a directory file address, e.g. "file:///Users/ann/My%20Docs/"
    QString displayName;

    bool operator==(const FileManagerFolderContext& other) const;

    // The folder with its address normalised ("." and ".." resolved, percent-encoded, ending in
    // "/") and its name collapsed; nothing for anything but a plain local folder below the root.
    static std::optional<FileManagerFolderContext> validated(const QString& address,
                                                             const QString& displayName);
};

QJsonObject toJson(const FileManagerFolderContext& folder, const JsonOptions& options = {});
void writeJson(const FileManagerFolderContext&, JsonTextWriter&);
template <>
Decoded<FileManagerFolderContext> fromJson<FileManagerFolderContext>(const JsonInput&,
                                                                     const JsonOptions&);

} // namespace pinwell
