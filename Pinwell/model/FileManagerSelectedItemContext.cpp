/*
 * Builds normalised records of a selected file or folder, tells whether one lies inside a given
 * folder, and makes its key. A validated record has a plain local address below the root and an
 * identity that yields a key. The inside test and the key take a record as given, so validation
 * comes first, as in validFileManagerSelection. Decoding from JSON does not validate.
 */
#include "Pinwell/model/FileManagerSelectedItemContext.h"

#include "Pinwell/model/JsonText.h"

#include "Pinwell/model/DocumentContext.h"
#include "Pinwell/model/FileManagerFileUrl.h"
#include "Pinwell/model/FileManagerFolderContext.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/model/UrlComponents.h"

namespace pinwell {
namespace {

// The decoded path of an address without its trailing "/" (the root keeps it).
std::optional<QString> plainPath(const QString& address)
{
    std::optional<UrlComponents> url = UrlComponents::parse(address);
    if (!url)
        return std::nullopt;
    std::optional<QString> path = url->decodedPath();
    // Folder addresses end in "/" and file addresses do not; with it removed, isInside can add
    // exactly one.
    if (path && path->size() > 1 && path->endsWith(u'/'))
        path->chop(1);
    return path;
}

QString lastPathComponent(const QString& path)
{
    const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QStringLiteral("/") : pieces.last();
}

} // namespace

bool FileManagerSelectedItemContext::operator==(const FileManagerSelectedItemContext& other) const
{
    return text::sameText(normalizedURL, other.normalizedURL) &&
           text::sameText(displayName, other.displayName) && kind == other.kind &&
           identity == other.identity;
}

std::optional<FileManagerSelectedItemContext>
FileManagerSelectedItemContext::validated(const QString& address, const QString& displayName,
                                          Kind kind, const FileIdentity& identity)
{
    std::optional<QString> path = fileManager::checkedFilePath(address);
    // Catches the literal root early; a path that only resolves to the root, such as "/docs/..",
    // is caught by the empty list below.
    if (!path || *path == u"/")
        return std::nullopt;
    // The key is made only to see that it can be; the identity is stored as given.
    if (!DocumentContext::identityKey(identity))
        return std::nullopt;
    std::optional<QStringList> pieces = fileManager::resolvedPieces(*path);
    if (!pieces || pieces->isEmpty())
        return std::nullopt;
    return FileManagerSelectedItemContext{
        UrlComponents::fileUrlString(*pieces, kind == Kind::folder),
        fileManager::displayNameOr(displayName, lastPathComponent(*path)), kind, identity};
}

bool FileManagerSelectedItemContext::isInside(const QString& folderAddress,
                                              const FileManagerSelectedItemContext& item)
{
    std::optional<QString> itemPath = plainPath(item.normalizedURL);
    std::optional<QString> folderPath = plainPath(folderAddress);
    if (!itemPath || !folderPath)
        return false;
    // The added slash keeps "/docs2/a" out of "/docs", and a folder out of itself. Items at any
    // depth count as inside. For the root the prefix would be "//", which no normalised path
    // begins with, but a validated folder is never the root.
    return itemPath->startsWith(*folderPath + u'/');
}

std::optional<QString>
FileManagerSelectedItemContext::itemKey(const FileManagerSelectedItemContext& item)
{
    std::optional<QString> key = DocumentContext::identityKey(item.identity);
    if (!key)
        return std::nullopt;
    // A folder's key includes its address, so it changes when the folder is moved or renamed,
    // while a file's key rests on its identity alone. A file with document identifier 7 gets
    // "file::", the volume UUID, then "::document::7".
    if (item.kind == Kind::folder)
        return QStringLiteral("folder::") + item.normalizedURL + QStringLiteral("::") + *key;
    return QStringLiteral("file::") + *key;
}

namespace {

// The stored fields, for either writer.
template <typename Writer> void writeFields(const FileManagerSelectedItemContext& item, Writer& w)
{
    w.put("normalizedURL", item.normalizedURL);
    w.put("displayName", item.displayName);
    w.put("kind", item.kind);
    w.put("identity", item.identity);
}

} // namespace

QJsonObject toJson(const FileManagerSelectedItemContext& item, const JsonOptions& options)
{
    JsonWriter w(options);
    writeFields(item, w);
    return w.object();
}

void writeJson(const FileManagerSelectedItemContext& item, JsonTextWriter& w)
{
    writeFields(item, w);
}

template <>
Decoded<FileManagerSelectedItemContext>
fromJson<FileManagerSelectedItemContext>(const JsonInput& v, const JsonOptions& o)
{
    JsonReader r(v, o);
    FileManagerSelectedItemContext item;
    // Kept as stored: until validated has run, the address may not match the kind, such as a
    // folder without its final slash.
    r.required(QStringLiteral("normalizedURL"), item.normalizedURL);
    r.required(QStringLiteral("displayName"), item.displayName);
    r.required(QStringLiteral("kind"), item.kind);
    r.required(QStringLiteral("identity"), item.identity);
    return r.finish(std::move(item));
}

} // namespace pinwell
