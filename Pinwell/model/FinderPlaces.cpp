#include "Pinwell/model/FinderPlaces.h"

#include "Pinwell/model/PinwellContext.h"

namespace pinwell {
namespace {

// A JSON string as the platform's encoder writes it by default: quotes and backslashes escaped,
// every "/" written "\/", control characters escaped, everything else (non-ASCII included) kept.
void appendJsonString(QString& out, const QString& value)
{
    static const char hex[] = "0123456789abcdef";
    out.append(u'"');
    for (QChar c : value) {
        switch (c.unicode()) {
        case '"':
            out.append(u"\\\"");
            break;
        case '\\':
            out.append(u"\\\\");
            break;
        case '/':
            out.append(u"\\/");
            break;
        case '\b':
            out.append(u"\\b");
            break;
        case '\f':
            out.append(u"\\f");
            break;
        case '\n':
            out.append(u"\\n");
            break;
        case '\r':
            out.append(u"\\r");
            break;
        case '\t':
            out.append(u"\\t");
            break;
        default:
            if (c.unicode() < 0x20) {
                out.append(u"\\u00");
                out.append(QLatin1Char(hex[c.unicode() >> 4]));
                out.append(QLatin1Char(hex[c.unicode() & 0xF]));
            } else {
                out.append(c);
            }
        }
    }
    out.append(u'"');
}

} // namespace

QString finderBundleIdentifier()
{
    return QStringLiteral("com.apple.finder");
}

bool isFinderBundle(const std::optional<QString>& bundleIdentifier)
{
    return bundleIdentifier && bundleIdentifier->toLower() == finderBundleIdentifier();
}

bool isFinderFolder(const PinwellContext& place)
{
    return isFinderBundle(place.applicationBundleIdentifier) && place.finderFolder.has_value();
}

std::optional<FinderSelectedItemContext> validFinderSelection(const PinwellContext& place)
{
    if (place.finderSelectionState != FinderSelectionState::single ||
        !isFinderBundle(place.applicationBundleIdentifier) || !place.finderFolder ||
        !place.finderSelectedItem)
        return std::nullopt;
    std::optional<FinderFolderContext> folder = FinderFolderContext::validated(
        place.finderFolder->normalizedURL, place.finderFolder->displayName);
    if (!folder)
        return std::nullopt;
    const FinderSelectedItemContext& stored = *place.finderSelectedItem;
    std::optional<FinderSelectedItemContext> item = FinderSelectedItemContext::validated(
        stored.normalizedURL, stored.displayName, stored.kind, stored.identity);
    if (!item || !FinderSelectedItemContext::isInside(folder->normalizedURL, *item))
        return std::nullopt;
    return item;
}

std::optional<QString> finderSelectedItemKey(const PinwellContext& place)
{
    if (!isFinderBundle(place.applicationBundleIdentifier) || !place.finderFolder)
        return std::nullopt;
    std::optional<FinderFolderContext> folder = FinderFolderContext::validated(
        place.finderFolder->normalizedURL, place.finderFolder->displayName);
    if (!folder)
        return std::nullopt;
    std::optional<FinderSelectedItemContext> item = validFinderSelection(place);
    if (!item)
        return std::nullopt;
    std::optional<QString> itemKey = FinderSelectedItemContext::itemKey(*item);
    if (!itemKey)
        return std::nullopt;
    QString key;
    key.reserve(folder->normalizedURL.size() + itemKey->size() + 16);
    key.append(u'[');
    appendJsonString(key, folder->normalizedURL);
    key.append(u',');
    appendJsonString(key, *itemKey);
    key.append(u']');
    return key;
}

} // namespace pinwell
