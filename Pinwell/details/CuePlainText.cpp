/*
 * Turns a cue into text by testing its payload for a note, a link and a checklist in turn;
 * whatever is left is handled as files.
 */
#include "Pinwell/details/CuePlainText.h"

namespace pinwell {

namespace {

const QString lineFeed = QStringLiteral("\n");
const QString blankLine = QStringLiteral("\n\n");

QString checklistLine(const ChecklistItem& item, const QString& skippedPhrase)
{
    // Skipped is tested before complete, so a step that is both gets "[-] " and not "[x] ". A step
    // with no skipped value counts as not skipped.
    if (item.skipped.value_or(false))
        return QStringLiteral("[-] ") + skippedPhrase + QStringLiteral(": ") + item.text;
    return (item.isComplete ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + item.text;
}

} // namespace

QString plainCopyText(const Continuation& cue, const LanguageStore& store)
{
    if (const auto* note = cue.payload.as<ContinuationPayload::Note>())
        return note->text;
    if (const auto* link = cue.payload.as<ContinuationPayload::Link>()) {
        // A message of nothing but spaces trims to empty and counts as absent, so the link is
        // copied alone without a leading blank line.
        const QString message = cue.linkMessage.value_or(QString()).trimmed();
        return message.isEmpty() ? link->url : message + blankLine + link->url;
    }
    if (const auto* checklist = cue.payload.as<ContinuationPayload::Checklist>()) {
        const QString skipped = store.lookup(QStringLiteral("Not needed this time"));
        QStringList lines;
        for (const ChecklistItem& item : checklist->items)
            lines << checklistLine(item, skipped);
        return lines.join(lineFeed);
    }
    QStringList names;
    for (const FileAttachment& attachment : cue.fileAttachments())
        names << attachment.displayName;
    const QString joined = names.join(lineFeed);
    return cue.fileMessage ? *cue.fileMessage + blankLine + joined : joined;
}

} // namespace pinwell
