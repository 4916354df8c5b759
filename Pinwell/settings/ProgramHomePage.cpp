/*
 * Checks that an address is usable as a web link, both for the address compiled in and for text
 * from a caller.
 */
#include "Pinwell/settings/ProgramHomePage.h"

namespace pinwell {

std::optional<QUrl> programHomePage()
{
    return homePageFrom(QString::fromUtf8(PINWELL_HOMEPAGE_URL));
}

std::optional<QUrl> homePageFrom(const QString& text)
{
    // Strict mode rejects malformed text instead of repairing it.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return std::nullopt;
    return url;
}

} // namespace pinwell
