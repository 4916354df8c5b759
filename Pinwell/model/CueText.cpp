#include "Pinwell/model/CueText.h"
#include "Pinwell/model/UnicodeText.h"

#include <algorithm>

namespace pinwell::cue_text {

bool isForbidden(char32_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c <= 0x9F);
}

bool holdsForbidden(const QString& text)
{
    // A plain loop over the raw units: a backup looks through notes of hundreds of megabytes, and
    // a debug build makes a call per character of every predicate an algorithm is given.
    const QStringView view(text);
    const char16_t* const end = view.utf16() + view.size();
    for (const char16_t* unit = view.utf16(); unit != end; ++unit)
        if (*unit < 0x20 || (*unit >= 0x7F && *unit <= 0x9F))
            if (isForbidden(*unit))
                return true;
    return false;
}

QString cleaned(const QString& text)
{
    QString kept;
    if (holdsForbidden(text)) {
        kept.reserve(text.size());
        for (QChar c : text)
            if (!isForbidden(char32_t(c.unicode())))
                kept.append(c);
    } else {
        kept = text;
    }
    // A byte order mark before a text's first character (white space aside) is no part of it:
    // written first in a JSON string, as the cue file and backups write it once the text is
    // trimmed, it would not be there when the file is read again.
    for (qsizetype i = 0; i < kept.size();) {
        if (kept[i] == QChar(0xFEFF))
            kept.remove(i, 1);
        else if (text::isWhitespaceOrNewline(kept[i].unicode()))
            ++i;
        else
            break;
    }
    return kept;
}

std::optional<QString> cleaned(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    return cleaned(*text);
}

namespace {

bool isAddressControl(QChar c)
{
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
}

bool holdsAddressControl(const std::optional<QString>& text)
{
    return text && std::any_of(text->begin(), text->end(), isAddressControl);
}

const QString* linkAddress(const Continuation& cue)
{
    const auto* link = cue.payload.as<ContinuationPayload::Link>();
    return link ? &link->url : nullptr;
}

} // namespace

QString cleanedAddress(const QString& address)
{
    if (std::none_of(address.begin(), address.end(), isAddressControl))
        return address;
    QString out;
    out.reserve(address.size() + 8);
    for (const QChar c : address) {
        if (!isAddressControl(c)) {
            out += c;
            continue;
        }
        for (const char byte : QString(c).toUtf8())
            out += QStringLiteral("%%1").arg(uint(quint8(byte)), 2, 16, QChar(u'0')).toUpper();
    }
    return out;
}

namespace {

std::optional<QString> cleanedOptionalAddress(const std::optional<QString>& address)
{
    if (!address)
        return std::nullopt;
    return cleanedAddress(*address);
}

} // namespace

bool needsCleanReferences(const Continuation& cue)
{
    const QString* link = linkAddress(cue);
    return (link && holdsAddressControl(*link)) || holdsAddressControl(cue.context.urlString) ||
           holdsAddressControl(cue.contextKey) ||
           cleaned(cue.context.applicationId) != cue.context.applicationId;
}

Continuation withCleanReferences(Continuation cue)
{
    if (!needsCleanReferences(cue))
        return cue;
    if (auto* link = cue.payload.as<ContinuationPayload::Link>())
        link->url = cleanedAddress(link->url);
    cue.context.urlString = cleanedOptionalAddress(cue.context.urlString);
    cue.context.applicationId = cleaned(cue.context.applicationId);
    cue.contextKey = cleanedOptionalAddress(cue.contextKey);
    return cue;
}

Continuation withCleanWriting(Continuation cue)
{
    cue = withCleanReferences(std::move(cue));
    if (auto* note = cue.payload.as<ContinuationPayload::Note>())
        note->text = cleaned(note->text);
    if (auto* checklist = cue.payload.as<ContinuationPayload::Checklist>())
        for (ChecklistItem& item : checklist->items)
            item.text = cleaned(item.text);
    cue.linkMessage = cleaned(cue.linkMessage);
    cue.fileMessage = cleaned(cue.fileMessage);
    return cue;
}

namespace {

// A file's name or path may hold any other control character; U+0000 it never can.
void removeNul(QString& text)
{
    text.remove(QChar(u'\0'));
}

void removeNul(std::optional<QString>& text)
{
    if (text)
        removeNul(*text);
}

void removeNulFromFiles(Continuation& cue)
{
    if (auto* file = cue.payload.as<ContinuationPayload::File>()) {
        removeNul(file->displayName);
        removeNul(file->originalPath);
    }
    if (cue.additionalFileAttachments) {
        for (FileAttachment& attachment : *cue.additionalFileAttachments) {
            removeNul(attachment.displayName);
            removeNul(attachment.originalPath);
        }
    }
}

} // namespace

Continuation withCleanTexts(Continuation cue)
{
    cue = withCleanWriting(std::move(cue));
    PinwellContext& place = cue.context;
    place.applicationName = cleaned(place.applicationName);
    place.windowTitle = cleaned(place.windowTitle);
    if (place.documentContext)
        place.documentContext->displayName = cleaned(place.documentContext->displayName);
    if (place.framerProject)
        place.framerProject->displayName = cleaned(place.framerProject->displayName);
    removeNul(place.documentPath);
    removeNul(place.displayIdentifier);
    removeNul(cue.reminderTimeZoneID);
    removeNulFromFiles(cue);
    return cue;
}

} // namespace pinwell::cue_text
