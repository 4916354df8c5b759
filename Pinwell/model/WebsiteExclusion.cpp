#include "Pinwell/model/WebsiteExclusion.h"

#include "Pinwell/model/HostName.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/model/UrlComponents.h"

namespace pinwell {

namespace {

std::optional<QString> hostOfTyped(const QString& typed)
{
    QString text = text::trimmed(typed);
    if (text.isEmpty())
        return std::nullopt;
    bool hasSpace = false;
    text::forEachCodePoint(text, [&](char32_t c) { hasSpace |= text::isWhitespaceOrNewline(c); });
    if (hasSpace)
        return std::nullopt;
    if (!text.contains(QStringLiteral("://")))
        text.prepend(QStringLiteral("https://"));
    std::optional<UrlComponents> url = UrlComponents::parse(text);
    if (!url || !url->scheme)
        return std::nullopt;
    const QString scheme = url->scheme->toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    if (url->user || url->password)
        return std::nullopt;
    std::optional<QString> decoded = url->decodedHost();
    if (!decoded)
        return std::nullopt;
    QString host = canonicalHostName(*decoded);
    if (host.isEmpty() || host.contains(u'*'))
        return std::nullopt;
    // Every trailing dot and every leading "www." goes, and the rule on dots is checked after
    // that, so that a stored pattern read back through here stays as it is.
    while (host.endsWith(u'.'))
        host.chop(1);
    while (host.startsWith(u"www."))
        host.remove(0, 4);
    if (!host.contains(u'.') && host != u"localhost")
        return std::nullopt;
    return host;
}

} // namespace

std::optional<QString> normalizedWebsiteHost(const QString& typed)
{
    // A host that only an escape made (an escaped ":", "/" or control character) would be read
    // back as another host or as none; a stored exclusion must read back as itself.
    std::optional<QString> host = hostOfTyped(typed);
    if (host && hostOfTyped(*host) != host)
        return std::nullopt;
    return host;
}

} // namespace pinwell
