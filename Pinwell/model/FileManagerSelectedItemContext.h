#pragma once

#include "Pinwell/model/FileIdentity.h"
#include "Pinwell/model/JsonCoding.h"
#include "Pinwell/model/RawValue.h"

#include <QString>
#include <optional>

namespace pinwell {

// The single item selected in the front file manager window.
struct FileManagerSelectedItemContext {
    enum class Kind { file, folder };

    QString normalizedURL; // a folder's ends in "/", a file's does not
    QString displayName;
    Kind kind = Kind::file;
    FileIdentity identity;

    bool operator==(const FileManagerSelectedItemContext& other) const;

    // The item with its address normalised and its name collapsed; nothing for anything but a
    // plain local item whose identity gives a key.
    static std::optional<FileManagerSelectedItemContext> validated(const QString& address,
                                                                   const QString& displayName,
                                                                   Kind kind,
                                                                   const FileIdentity& identity);

    // Whether the item lies inside the folder, at any depth (a folder is not inside itself).
    static bool isInside(const QString& folderAddress, const FileManagerSelectedItemContext& item);

    // "file::" and the identity key, or "folder::", the address, "::" and the identity key.
    static std::optional<QString> itemKey(const FileManagerSelectedItemContext& item);
};

template <> struct EnumTexts<FileManagerSelectedItemContext::Kind> {
    static constexpr std::array<std::u16string_view, 2> texts{u"file", u"folder"};
};

QJsonObject toJson(const FileManagerSelectedItemContext& item, const JsonOptions& options = {});
void writeJson(const FileManagerSelectedItemContext&, JsonTextWriter&);
template <>
Decoded<FileManagerSelectedItemContext>
fromJson<FileManagerSelectedItemContext>(const JsonInput&, const JsonOptions&);

} // namespace pinwell
