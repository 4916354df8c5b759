#include "Pinwell/context/WebAddress.h"

#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/model/UrlComponents.h"

namespace pinwell {

std::optional<QString> webAddress(const QString& text)
{
    const QString value = text::trimmed(text);
    bool hasSpace = false;
    text::forEachCodePoint(
        value, [&](char32_t c) { hasSpace = hasSpace || text::isWhitespaceOrNewline(c); });
    if (value.isEmpty() || hasSpace)
        return std::nullopt;
    const auto parts = UrlComponents::parse(value);
    if (!parts || !parts->scheme || !parts->host || parts->host->isEmpty())
        return std::nullopt;
    const QString scheme = text::lowercasedPosix(*parts->scheme);
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    return value;
}

} // namespace pinwell
