#pragma once

#include "Pinwell/model/FileIdentity.h"
#include "Pinwell/model/JsonCoding.h"
#include "Pinwell/model/RawValue.h"

#include <QString>
#include <optional>

namespace pinwell {

// The single item selected in the front Finder window.
struct FinderSelectedItemContext {
    enum class Kind { file, folder };

    QString normalizedURL; // a folder's ends in "/", a file's does not
    QString displayName;
    Kind kind = Kind::file;
    FileIdentity identity;

    bool operator==(const FinderSelectedItemContext& other) const;

    // The item with its address normalised and its name collapsed; nothing for anything but a
    // plain local item whose identity gives a key.
    static std::optional<FinderSelectedItemContext> validated(const QString& address,
                                                              const QString& displayName, Kind kind,
                                                              const FileIdentity& identity);

    // Whether the item lies inside the folder, at any depth (a folder is not inside itself).
    static bool isInside(const QString& folderAddress, const FinderSelectedItemContext& item);

    // "file::" and the identity key, or "folder::", the address, "::" and the identity key.
    static std::optional<QString> itemKey(const FinderSelectedItemContext& item);
};

template <> struct EnumTexts<FinderSelectedItemContext::Kind> {
    static constexpr std::array<std::u16string_view, 2> texts{u"file", u"folder"};
};

QJsonObject toJson(const FinderSelectedItemContext& item, const JsonOptions& options = {});
template <>
Decoded<FinderSelectedItemContext> fromJson<FinderSelectedItemContext>(const QJsonValue&,
                                                                       const JsonOptions&);

} // namespace pinwell
