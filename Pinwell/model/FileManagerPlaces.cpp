/*
 * Recognises file manager places and derives a key for the item selected in one. The key is built
 * from freshly validated copies of the folder and item, not from the stored texts, so addresses
 * that are spelt differently but resolve alike give the same key. Any failed test on the way means
 * no key. The item comes from validFileManagerSelection, which also serves callers that need no
 * key.
 */
#include "Pinwell/model/FileManagerPlaces.h"

#include "Pinwell/model/PinwellContext.h"

#include <algorithm>

namespace pinwell {
namespace {

// A JSON string as the platform's encoder writes it by default: quotes and backslashes escaped,
// every "/" written "\/", control characters escaped, everything else (non-ASCII included) kept.
void appendJsonString(QString& out, const QString& value)
{
    static const char hex[] = "0123456789abcdef";
    out.append(u'"');
    // Goes by UTF-16 unit: both halves of a surrogate pair reach the default case and are copied
    // unchanged, in order.
    for (QChar c : value) {
        switch (c.unicode()) {
        case '"':
            out.append(u"\\\"");
            break;
        case '\\':
            out.append(u"\\\\");
            break;
        // JSON would accept a bare slash, but each folder address holds some, so dropping this
        // case would change the keys.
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
            // Control characters with no short form get four hex digits: for 0x1F the shift gives
            // 1 and the mask gives f.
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

QString fileManagerApplicationId()
{
    return QStringLiteral("org.freedesktop.FileManager1");
}

bool isFileManagerApplication(const std::optional<QString>& applicationId)
{
    if (!applicationId)
        return false;
    // Places stored earlier, or by the macOS edition, name its file manager.
    const QString& id = *applicationId;
    // Case folding and lower-casing can disagree outside ASCII: the long s, U+017F, folds to "s"
    // but lower-cases to itself. The shortcut is therefore kept to ASCII, where both give the same
    // answer.
    const bool ascii =
        std::all_of(id.cbegin(), id.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) // most identifiers: compared without making a lowered copy
        return id.compare(u"org.freedesktop.filemanager1", Qt::CaseInsensitive) == 0 ||
               id.compare(u"com.apple.finder", Qt::CaseInsensitive) == 0;
    const QString lowered = id.toLower();
    return lowered == u"org.freedesktop.filemanager1" || lowered == u"com.apple.finder";
}

bool isFileManagerFolder(const PinwellContext& place)
{
    return place.fileManagerFolder.has_value() && isFileManagerApplication(place.applicationId);
}

std::optional<FileManagerSelectedItemContext> validFileManagerSelection(const PinwellContext& place)
{
    // These tests also make it valid to dereference the folder and the item below.
    if (place.fileManagerSelectionState != FileManagerSelectionState::single ||
        !isFileManagerApplication(place.applicationId) || !place.fileManagerFolder ||
        !place.fileManagerSelectedItem)
        return std::nullopt;
    // Normalised before the inside test, which compares path text and does not resolve "." or
    // "..".
    std::optional<FileManagerFolderContext> folder = FileManagerFolderContext::validated(
        place.fileManagerFolder->normalizedURL, place.fileManagerFolder->displayName);
    if (!folder)
        return std::nullopt;
    const FileManagerSelectedItemContext& stored = *place.fileManagerSelectedItem;
    std::optional<FileManagerSelectedItemContext> item = FileManagerSelectedItemContext::validated(
        stored.normalizedURL, stored.displayName, stored.kind, stored.identity);
    if (!item || !FileManagerSelectedItemContext::isInside(folder->normalizedURL, *item))
        return std::nullopt;
    return item;
}

std::optional<QString> fileManagerSelectedItemKey(const PinwellContext& place)
{
    if (!isFileManagerApplication(place.applicationId) || !place.fileManagerFolder)
        return std::nullopt;
    // Validated here as well because validFileManagerSelection returns only the item, and the key
    // needs the folder's normal address too.
    std::optional<FileManagerFolderContext> folder = FileManagerFolderContext::validated(
        place.fileManagerFolder->normalizedURL, place.fileManagerFolder->displayName);
    if (!folder)
        return std::nullopt;
    std::optional<FileManagerSelectedItemContext> item = validFileManagerSelection(place);
    if (!item)
        return std::nullopt;
    std::optional<QString> itemKey = FileManagerSelectedItemContext::itemKey(*item);
    if (!itemKey)
        return std::nullopt;
    QString key;
    // The brackets, comma and four quotes take 7 of the 16 extra characters, leaving 9 for
    // escapes; beyond that the string simply grows.
    key.reserve(folder->normalizedURL.size() + itemKey->size() + 16);
    key.append(u'[');
    appendJsonString(key, folder->normalizedURL);
    key.append(u',');
    appendJsonString(key, *itemKey);
    key.append(u']');
    return key;
}

} // namespace pinwell
