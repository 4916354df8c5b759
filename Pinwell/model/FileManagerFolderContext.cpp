/*
 * Builds folder records in one normal form, so different spellings of an address can compare
 * equal, and converts them to and from JSON. An address is checked, split into resolved pieces and
 * rebuilt from them. Decoding does none of this, which is why the selection code in
 * FileManagerPlaces validates a stored folder again before using it.
 */
#include "Pinwell/model/FileManagerFolderContext.h"

#include "Pinwell/model/JsonText.h"

#include "Pinwell/model/FileManagerFileUrl.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/model/UrlComponents.h"

namespace pinwell {

bool FileManagerFolderContext::operator==(const FileManagerFolderContext& other) const
{
    // Compares the stored text, so an address that was not normalised differs from its normal
    // form.
    return text::sameText(normalizedURL, other.normalizedURL) &&
           text::sameText(displayName, other.displayName);
}

std::optional<FileManagerFolderContext>
FileManagerFolderContext::validated(const QString& address, const QString& displayName)
{
    std::optional<QString> path = fileManager::checkedFilePath(address);
    if (!path)
        return std::nullopt;
    std::optional<QStringList> pieces = fileManager::resolvedPieces(*path);
    // An empty list is the root, reached by "/" or by "/docs/..". Refusing it also guarantees that
    // last() below has a piece.
    if (!pieces || pieces->isEmpty())
        return std::nullopt;
    return FileManagerFolderContext{UrlComponents::fileUrlString(*pieces, true),
                                    fileManager::displayNameOr(displayName, pieces->last())};
}

namespace {

// The stored fields, for either writer.
template <typename Writer> void writeFields(const FileManagerFolderContext& folder, Writer& w)
{
    w.put("normalizedURL", folder.normalizedURL);
    w.put("displayName", folder.displayName);
}

} // namespace

QJsonObject toJson(const FileManagerFolderContext& folder, const JsonOptions& options)
{
    JsonWriter w(options);
    writeFields(folder, w);
    return w.object();
}

void writeJson(const FileManagerFolderContext& folder, JsonTextWriter& w)
{
    writeFields(folder, w);
}

template <>
Decoded<FileManagerFolderContext> fromJson<FileManagerFolderContext>(const JsonInput& v,
                                                                     const JsonOptions& o)
{
    JsonReader r(v, o);
    FileManagerFolderContext folder;
    r.required(QStringLiteral("normalizedURL"), folder.normalizedURL);
    r.required(QStringLiteral("displayName"), folder.displayName);
    return r.finish(std::move(folder));
}

} // namespace pinwell
