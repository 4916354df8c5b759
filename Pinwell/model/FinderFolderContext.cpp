#include "Pinwell/model/FinderFolderContext.h"

#include "Pinwell/model/FinderFileUrl.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/model/UrlComponents.h"

namespace pinwell {

bool FinderFolderContext::operator==(const FinderFolderContext& other) const
{
    return text::sameText(normalizedURL, other.normalizedURL) &&
           text::sameText(displayName, other.displayName);
}

std::optional<FinderFolderContext> FinderFolderContext::validated(const QString& address,
                                                                  const QString& displayName)
{
    std::optional<QString> path = finder::checkedFilePath(address);
    if (!path)
        return std::nullopt;
    std::optional<QStringList> pieces = finder::resolvedPieces(*path);
    if (!pieces || pieces->isEmpty())
        return std::nullopt;
    return FinderFolderContext{UrlComponents::fileUrlString(*pieces, true),
                               finder::displayNameOr(displayName, pieces->last())};
}

QJsonObject toJson(const FinderFolderContext& folder, const JsonOptions& options)
{
    JsonWriter w(options);
    w.put("normalizedURL", folder.normalizedURL);
    w.put("displayName", folder.displayName);
    return w.object();
}

template <>
Decoded<FinderFolderContext> fromJson<FinderFolderContext>(const QJsonValue& v,
                                                           const JsonOptions& o)
{
    JsonReader r(v, o);
    FinderFolderContext folder;
    r.required("normalizedURL", folder.normalizedURL);
    r.required("displayName", folder.displayName);
    return r.finish(std::move(folder));
}

} // namespace pinwell
