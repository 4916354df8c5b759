#include "Pinwell/model/LinkPreviewSnapshot.h"

#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/model/UrlComponents.h"

namespace pinwell {
namespace {

constexpr qsizetype maxHostCharacters = 253;
constexpr qsizetype maxTitleCharacters = 512;
constexpr qsizetype maxFaviconBytes = 32768;
constexpr qsizetype maxImageBytes = 262144;
constexpr qsizetype maxSiteNameCharacters = 128;
constexpr qsizetype maxDescriptionCharacters = 1024;

bool withinCharacters(const std::optional<QString>& text, qsizetype limit)
{
    return !text || text::graphemeCount(*text, limit) <= limit;
}

bool withinAddressBytes(const std::optional<QString>& text)
{
    return !text || text::utf8Length(*text) <= maxAddressBytes;
}

bool withinBytes(const std::optional<QByteArray>& data, qsizetype limit)
{
    return !data || data->size() <= limit;
}

} // namespace

bool LinkPreviewSnapshot::isValid() const
{
    return version == currentVersion && withinAddressBytes(originalURL) &&
           withinCharacters(host, maxHostCharacters) &&
           withinCharacters(title, maxTitleCharacters) && withinAddressBytes(resolvedURL) &&
           withinBytes(favicon, maxFaviconBytes) && withinBytes(image, maxImageBytes) &&
           withinCharacters(siteName, maxSiteNameCharacters) &&
           withinCharacters(pageDescription, maxDescriptionCharacters);
}

bool LinkPreviewSnapshot::operator==(const LinkPreviewSnapshot& o) const
{
    using text::sameText;
    return version == o.version && cueID == o.cueID && sameText(originalURL, o.originalURL) &&
           capturedAt == o.capturedAt && sameText(title, o.title) && sameText(host, o.host) &&
           sameText(resolvedURL, o.resolvedURL) && favicon == o.favicon && image == o.image &&
           sameText(siteName, o.siteName) && sameText(pageDescription, o.pageDescription);
}

QJsonObject toJson(const LinkPreviewSnapshot& snapshot, const JsonOptions& options)
{
    JsonWriter w(options);
    w.put("version", snapshot.version);
    w.put("cueID", snapshot.cueID);
    w.put("originalURL", snapshot.originalURL);
    w.put("capturedAt", snapshot.capturedAt);
    w.put("title", snapshot.title);
    w.put("host", snapshot.host);
    w.put("resolvedURL", snapshot.resolvedURL);
    w.put("favicon", snapshot.favicon);
    w.put("image", snapshot.image);
    w.put("siteName", snapshot.siteName);
    w.put("pageDescription", snapshot.pageDescription);
    return w.object();
}

template <>
Decoded<LinkPreviewSnapshot> fromJson<LinkPreviewSnapshot>(const JsonInput& v, const JsonOptions& o)
{
    JsonReader r(v, o);
    LinkPreviewSnapshot snapshot;
    r.required("version", snapshot.version);
    r.required("cueID", snapshot.cueID);
    r.required("originalURL", snapshot.originalURL);
    r.required("capturedAt", snapshot.capturedAt);
    r.optional("title", snapshot.title);
    r.required("host", snapshot.host);
    r.optional("resolvedURL", snapshot.resolvedURL);
    r.optional("favicon", snapshot.favicon);
    r.optional("image", snapshot.image);
    r.optional("siteName", snapshot.siteName);
    r.optional("pageDescription", snapshot.pageDescription);
    return r.finish(std::move(snapshot));
}

} // namespace pinwell
