/*
 * Turns a file address into path pieces and settles a display name. The path is decoded by
 * checkedFilePath before resolvedPieces sees it, so percent-encoded dots are resolved like plain
 * ones. Each step returns nothing on failure, and callers stop there.
 */
#include "Pinwell/model/FileManagerFileUrl.h"

#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/model/UrlComponents.h"

namespace pinwell::fileManager {
namespace {
constexpr qsizetype maxDisplayNameLength = 255;
} // namespace

std::optional<QString> checkedFilePath(const QString& address)
{
    // Measured before parsing, so an overlong address is never parsed.
    if (text::utf8Length(address) > maxAddressBytes)
        return std::nullopt;
    std::optional<UrlComponents> url = UrlComponents::parse(address);
    if (!url || !url->scheme || url->scheme->toLower() != u"file")
        return std::nullopt;
    if (url->user || url->password || url->port || url->query || url->fragment)
        return std::nullopt;
    std::optional<QString> host = url->decodedHost();
    if (host && !host->isEmpty() && host->toLower() != u"localhost")
        return std::nullopt;
    std::optional<QString> path = url->decodedPath();
    if (!path || !path->startsWith(u'/') || path->contains(QChar(0)))
        return std::nullopt;
    return path;
}

std::optional<QStringList> resolvedPieces(const QString& path)
{
    QStringList kept;
    // Empty pieces are dropped first, so "//" is no level for ".." to remove: "/a/./b//../c" gives
    // "a" and "c". The path "/" gives an empty list, not nothing, and callers test for that
    // themselves.
    for (const QString& piece : path.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u".")
            continue;
        if (piece == u"..") {
            if (kept.isEmpty())
                return std::nullopt;
            kept.removeLast();
            continue;
        }
        kept.append(piece);
    }
    return kept;
}

QString displayNameOr(const QString& name, const QString& fallback)
{
    QString collapsed = text::collapsedWords(name);
    // The fallback is returned as it is, without these tests.
    if (collapsed.isEmpty() || collapsed.contains(u'/') ||
        text::graphemeCount(collapsed, maxDisplayNameLength) > maxDisplayNameLength)
        return fallback;
    return collapsed;
}

} // namespace pinwell::fileManager
