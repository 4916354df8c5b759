#include "Pinwell/model/BrowserPageContext.h"

#include "Pinwell/model/HostName.h"
#include "Pinwell/model/PinwellContext.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/model/UrlComponents.h"

#include <QSet>
#include <array>

namespace pinwell {
namespace {

// The supported browsers, lower-cased: the application ids browsers have on Linux, then the ones
// places stored by other editions may hold.
constexpr std::array<std::u16string_view, 14> supportedBrowsers{
    u"org.mozilla.firefox",    u"org.mozilla.firefoxdeveloperedition",
    u"com.google.chrome",      u"org.chromium.chromium",
    u"com.brave.browser",      u"com.microsoft.edge",
    u"com.vivaldi.vivaldi",    u"com.opera.opera",
    u"com.apple.safari",       u"com.apple.safaritechnologypreview",
    u"company.thebrowser.dia", u"company.thebrowser.browser",
    u"com.microsoft.edgemac",  u"com.operasoftware.opera",
};

const QSet<QString>& trackingParameters()
{
    static const QSet<QString> names{"fbclid", "gclid",   "dclid",   "msclkid", "mc_cid",
                                     "mc_eid", "ref_src", "ref_url", "igshid"};
    return names;
}

bool isAscii(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isTrackingParameter(const QString& decodedName)
{
    // ASCII names (nearly all) are tested without allocating: ASCII lower-casing is all the
    // Unicode lower-casing that can make a name match.
    if (isAscii(decodedName)) {
        if (decodedName.startsWith(u"utm_", Qt::CaseInsensitive))
            return true;
        if (decodedName.size() > 7)
            return false;
        for (const QString& name : trackingParameters())
            if (decodedName.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    const QString name = decodedName.toLower();
    return name.startsWith(u"utm_") || trackingParameters().contains(name);
}

// The host of a parsed address, decoded, in its one canonical form; nothing when there is none.
// An empty host names no website, so it counts as none.
std::optional<QString> canonicalHost(const UrlComponents& url)
{
    std::optional<QString> host = url.decodedHost();
    if (!host || host->isEmpty())
        return std::nullopt;
    return canonicalHostName(*host);
}

std::optional<UrlComponents> parseTrimmed(const std::optional<QString>& address)
{
    if (!address)
        return std::nullopt;
    const QString trimmed = text::trimmed(*address);
    if (trimmed.isEmpty())
        return std::nullopt;
    return UrlComponents::parse(trimmed);
}

void normalizeQuery(UrlComponents& url)
{
    if (!url.query)
        return;
    QList<UrlComponents::QueryItem> kept;
    QList<UrlComponents::QueryItem> items = url.queryItems();
    kept.reserve(items.size());
    for (UrlComponents::QueryItem& item : items)
        if (!isTrackingParameter(item.decodedName))
            kept.append(std::move(item));
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        if (int byName = text::compareCodePoints(a.decodedName, b.decodedName))
            return byName < 0;
        return text::compareCodePoints(a.decodedValue.value_or(QString()),
                                       b.decodedValue.value_or(QString())) < 0;
    });
    url.setQueryItems(kept);
    // Items without name or value ("?&") leave an empty query, which is no query.
    if (url.query && url.query->isEmpty())
        url.query.reset();
}

} // namespace

bool BrowserPageContext::operator==(const BrowserPageContext& o) const
{
    using text::sameText;
    return sameText(browserName, o.browserName) &&
           sameText(browserApplicationIdentifier, o.browserApplicationIdentifier) &&
           sameText(pageTitle, o.pageTitle) && sameText(rawURLString, o.rawURLString) &&
           sameText(normalizedURLString, o.normalizedURLString) && sameText(domain, o.domain);
}

bool BrowserPageContext::isSupportedBrowser(const std::optional<QString>& applicationId)
{
    if (!applicationId)
        return false;
    const QString id = applicationId->toLower();
    for (std::u16string_view entry : supportedBrowsers) {
        const QStringView e(entry.data(), qsizetype(entry.size()));
        if (id == e || (id.startsWith(e) && id.size() > e.size() && id[e.size()] == u'.'))
            return true;
    }
    return false;
}

std::optional<QString> BrowserPageContext::normalizeURLString(const std::optional<QString>& address)
{
    std::optional<UrlComponents> url = parseTrimmed(address);
    if (!url || !url->scheme)
        return std::nullopt;
    const QString scheme = url->scheme->toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    url->scheme = scheme;
    std::optional<QString> host = canonicalHost(*url);
    if (!host)
        return std::nullopt;
    if (url->host->startsWith(u'['))
        url->host = url->host->toLower();
    else
        url->host = UrlComponents::percentEncoded(hostWithoutWww(*host), UrlComponents::Part::host);
    url->fragment.reset();
    if ((scheme == u"https" && url->port == 443) || (scheme == u"http" && url->port == 80))
        url->port.reset();
    // Every trailing slash goes (down to the path "/"), so that the canonical form of a
    // canonical address is that address again.
    while (url->path.size() > 1 && url->path.endsWith(u'/'))
        url->path.chop(1);
    url->uppercaseEscapes();
    normalizeQuery(*url);
    return url->string();
}

std::optional<QString> BrowserPageContext::domainOf(const std::optional<QString>& address)
{
    std::optional<UrlComponents> url = parseTrimmed(address);
    if (!url)
        return std::nullopt;
    std::optional<QString> host = canonicalHost(*url);
    if (!host)
        return std::nullopt;
    return hostWithoutWww(*host);
}

std::optional<BrowserPageContext> BrowserPageContext::from(const PinwellContext& place)
{
    if (!isSupportedBrowser(place.applicationId))
        return std::nullopt;
    BrowserPageContext page;
    page.browserName = place.applicationName.value_or(QStringLiteral("Browser"));
    page.browserApplicationIdentifier = *place.applicationId;
    page.pageTitle = text::trimmedNonEmpty(place.windowTitle);
    page.rawURLString = text::trimmedNonEmpty(place.urlString);
    page.normalizedURLString = normalizeURLString(place.urlString);
    page.domain = domainOf(place.urlString);
    return page;
}

} // namespace pinwell
