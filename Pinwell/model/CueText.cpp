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
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return isForbidden(char32_t(c.unicode())); });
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

Continuation withCleanWriting(Continuation cue)
{
    if (auto* note = cue.payload.as<ContinuationPayload::Note>())
        note->text = cleaned(note->text);
    if (auto* checklist = cue.payload.as<ContinuationPayload::Checklist>())
        for (ChecklistItem& item : checklist->items)
            item.text = cleaned(item.text);
    cue.linkMessage = cleaned(cue.linkMessage);
    cue.fileMessage = cleaned(cue.fileMessage);
    return cue;
}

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
    return cue;
}

} // namespace pinwell::cue_text
