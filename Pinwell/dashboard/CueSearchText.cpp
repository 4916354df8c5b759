/*
 * Flattens a cue into text for searching and tests a typed query against it. The payload kind
 * decides the content text, with files as the case left over, and the place texts follow as
 * separate candidates. Because they stay separate, a query cannot match across the end of one and
 * the start of the next.
 */
#include "Pinwell/dashboard/CueSearchText.h"

#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/UnicodeText.h"

namespace pinwell {

namespace {

// The skip flag is tested first, so an item both skipped and complete reads "[-] "; an unset flag
// counts as not skipped.
QString checklistLine(const ChecklistItem& item)
{
    if (item.skipped.value_or(false))
        return QStringLiteral("[-] ") + item.text;
    return (item.isComplete ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + item.text;
}

} // namespace

QString cueSearchText(const Continuation& cue)
{
    const auto paragraphs = QStringLiteral("\n\n");
    if (const auto* note = cue.payload.as<ContinuationPayload::Note>())
        return note->text;
    if (const auto* link = cue.payload.as<ContinuationPayload::Link>()) {
        const std::optional<QString> message = cue.trimmedLinkMessage();
        return message ? link->url + paragraphs + *message : link->url;
    }
    if (const auto* checklist = cue.payload.as<ContinuationPayload::Checklist>()) {
        QStringList lines;
        lines.reserve(checklist->items.size());
        for (const ChecklistItem& item : checklist->items)
            lines.append(checklistLine(item));
        return lines.join(QLatin1Char('\n'));
    }
    // Files "a.txt" and "b.txt" with the message "Send" give "a.txt\n\nb.txt\n\nSend"; without a
    // message no trailing break is left.
    QStringList parts;
    for (const FileAttachment& attachment : cue.fileAttachments())
        parts.append(attachment.displayName);
    if (cue.fileMessage)
        parts.append(*cue.fileMessage);
    return parts.join(paragraphs);
}

QStringList cueSearchCandidates(const Continuation& cue)
{
    QStringList candidates{cueSearchText(cue)};
    for (const std::optional<QString>& text :
         {cue.context.applicationName, cue.context.windowTitle, cue.context.urlString})
        if (text)
            candidates.append(*text);
    return candidates;
}

bool cueMatchesSearchQuery(const Continuation& cue, const QString& query)
{
    const QString needle = text::trimmed(query);
    if (needle.isEmpty())
        return true;
    const QStringList candidates = cueSearchCandidates(cue);
    return std::any_of(candidates.begin(), candidates.end(), [&](const QString& candidate) {
        return text::localizedStandardContains(candidate, needle);
    });
}

} // namespace pinwell
