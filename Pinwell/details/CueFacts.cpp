/*
 * Turns cues and their payloads into the short texts that describe them: place, file kind,
 * progress, title, summary and message. The functions hold no state of their own; what they need
 * is passed in, and most take the language store so that the same cue can be worded in the current
 * language. Values are put into "{0}"-style places after the lookup, which leaves the word order
 * to the translation.
 */
#include "Pinwell/details/CueFacts.h"

#include "Pinwell/details/FileTypeDescription.h"
#include "Pinwell/details/LinkCueText.h"
#include "Pinwell/languages/LocalizedPhrasing.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace pinwell {

std::optional<QString> shownApplicationName(const PinwellContext& context)
{
    if (!context.applicationName)
        return std::nullopt;
    const QString name = context.applicationName->trimmed();
    static const QStringList placeholders{
        QStringLiteral("unknown app"), QStringLiteral("unavailable app"),
        QStringLiteral("undefined app"), QStringLiteral("unresolved app"),
        QStringLiteral("unknown place")};
    // Only the copy used for the comparison is in lower case; the name returned keeps its own
    // letters.
    if (name.isEmpty() || placeholders.contains(name.toLower()))
        return std::nullopt;
    return name;
}

QString fileKindText(const QString& displayName, const LanguageStore& store)
{
    const QString extension = QFileInfo(displayName).suffix();
    if (extension.isEmpty())
        return store.lookup(QStringLiteral("File"));
    // MatchExtension goes by the name alone, so the file need not exist or be readable.
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(displayName, QMimeDatabase::MatchExtension);
    // The default type is what the database answers for an extension it does not know, so it is
    // passed over in favour of the extension itself: "plan.abcq" then gives "ABCQ file" in
    // English.
    if (type.isValid() && !type.isDefault())
        if (const QString described = fileTypeDescription(type, store.locale());
            !described.isEmpty())
            return described;
    return store.lookup(QStringLiteral("{0} file"))
        .replace(QStringLiteral("{0}"), extension.toUpper());
}

QString checklistProgressText(const QList<ChecklistItem>& items, const LanguageStore& store)
{
    qint64 complete = 0;
    qint64 skipped = 0;
    for (const ChecklistItem& item : items) {
        // The two counts are independent, and a step with no skipped value counts as not skipped.
        // Five steps with two complete and one skipped give "2 complete, 1 skipped, 5 total".
        complete += item.isComplete ? 1 : 0;
        skipped += item.skipped.value_or(false) ? 1 : 0;
    }
    const qint64 total = items.size();
    const auto digits = [&store](qint64 n) { return localizedDigits(n, 1, store); };
    if (skipped > 0)
        return store.lookup(QStringLiteral("{0} complete, {1} skipped, {2} total"))
            .replace(QStringLiteral("{0}"), digits(complete))
            .replace(QStringLiteral("{1}"), digits(skipped))
            .replace(QStringLiteral("{2}"), digits(total));
    return store.lookup(QStringLiteral("{0} of {1} complete"))
        .replace(QStringLiteral("{0}"), digits(complete))
        .replace(QStringLiteral("{1}"), digits(total));
}

QString checklistStepText(const ChecklistItem& item, const LanguageStore& store)
{
    if (!item.skipped.value_or(false))
        return item.text;
    return item.text + QStringLiteral(" — ") + store.lookup(QStringLiteral("Not needed this time"));
}

QString cueKindTitle(const ContinuationPayload& payload)
{
    if (payload.as<ContinuationPayload::Note>())
        return QStringLiteral("Note cue");
    if (payload.as<ContinuationPayload::Link>())
        return QStringLiteral("Link cue");
    if (payload.as<ContinuationPayload::Checklist>())
        return QStringLiteral("Checklist cue");
    return QStringLiteral("File cue");
}

QString cueSummaryLine(const Continuation& cue, const std::optional<LinkPreviewSnapshot>& preview,
                       const LanguageStore& store)
{
    if (const auto* note = cue.payload.as<ContinuationPayload::Note>()) {
        static const QRegularExpression newline(
            QStringLiteral("\r\n|[\n\v\f\r\u0085\u2028\u2029]"));
        // Leading empty lines are passed over, so "\n\nBuy milk" gives "Buy milk". A line holding
        // only spaces is not empty and is returned as it is.
        for (const QString& line : note->text.split(newline))
            if (!line.isEmpty())
                return line;
        return store.lookup(QStringLiteral("Note"));
    }
    if (const auto* link = cue.payload.as<ContinuationPayload::Link>())
        return linkCueTitle(preview, link->url);
    if (const auto* checklist = cue.payload.as<ContinuationPayload::Checklist>())
        return checklist->items.isEmpty() ? store.lookup(QStringLiteral("Checklist"))
                                          : checklist->items.first().text;
    // Only a file is left here, and the pointer is used untested, so the other kinds must be
    // handled above.
    return cue.payload.as<ContinuationPayload::File>()->displayName;
}

std::optional<QString> cueMessageText(const Continuation& cue)
{
    const bool isLink = cue.payload.as<ContinuationPayload::Link>() != nullptr;
    // A missing message becomes an empty string first, so missing and blank ones both end as none.
    const QString message =
        (isLink ? cue.linkMessage : cue.fileMessage).value_or(QString()).trimmed();
    return message.isEmpty() ? std::nullopt : std::optional(message);
}

} // namespace pinwell
