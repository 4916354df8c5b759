/*
 * Decides which cues a filter selects and how cues are ordered by reminder. matches runs
 * matchesContent first and looks at dates only when a reminder filter is set; matchesContent tests
 * type, place and query in turn and stops at the first failure. The query and searchableTexts both
 * walk the cue through anySearchableText, so they cover the same texts. The date filter and
 * reminderOrder share effectiveReminder, so a snoozed note is filtered and sorted by the same
 * moment.
 */
#include "Pinwell/model/CueRetrieval.h"

#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/UnicodeText.h"

namespace pinwell {
namespace {

// The effective reminder of a note: its snooze date when set, else its reminder date.
std::optional<QDateTime> effectiveReminder(const Continuation& cue)
{
    // A snooze date alone is not enough: without noteReminderAt the note has no effective
    // reminder. Done notes are not excluded here; matches does that itself, and reminderOrder does
    // not.
    if (!cue.payload.as<ContinuationPayload::Note>() || !cue.noteReminderAt)
        return std::nullopt;
    return cue.snoozedUntil ? cue.snoozedUntil : cue.noteReminderAt;
}

// The distant future that cues without a reminder sort at: 4001-01-01T00:00:00Z.
QDateTime distantFuture()
{
    return QDateTime(QDate(4001, 1, 1), QTime(0, 0), Qt::UTC);
}

// Calls `visit` with each searchable text until it answers true.
template <typename F> bool anySearchableText(const Continuation& cue, F&& visit)
{
    const PinwellContext& place = cue.context;
    for (const std::optional<QString>& t :
         {place.applicationName, place.windowTitle, place.urlString, place.documentPath,
          cue.trimmedLinkMessage()})
        if (t && visit(*t))
            return true;
    for (const FileAttachment& attachment : cue.fileAttachments())
        if (visit(attachment.displayName) || visit(attachment.originalPath))
            return true;
    if (const auto* note = cue.payload.as<ContinuationPayload::Note>())
        return visit(note->text);
    if (const auto* link = cue.payload.as<ContinuationPayload::Link>())
        return visit(link->url);
    // fileAttachments has already offered the payload's file, so its name and path are visited a
    // second time here and appear twice in searchableTexts.
    if (const auto* file = cue.payload.as<ContinuationPayload::File>())
        return visit(file->displayName) || visit(file->originalPath);
    for (const ChecklistItem& item : cue.payload.as<ContinuationPayload::Checklist>()->items)
        if (visit(item.text))
            return true;
    return false;
}

} // namespace

QStringList searchableTexts(const Continuation& cue)
{
    QStringList texts;
    // Answering false each time keeps the walk going to its end, so no text is missed.
    anySearchableText(cue, [&texts](const QString& text) {
        texts.append(text);
        return false;
    });
    return texts;
}

QStringList placeSearchTerms(const Continuation& cue)
{
    QStringList terms;
    if (cue.context.applicationName && !cue.context.applicationName->isEmpty())
        terms.append(QStringLiteral("App: ") + *cue.context.applicationName);
    if (std::optional<QString> website = BrowserPageContext::domainOf(cue.context.urlString))
        terms.append(QStringLiteral("Website: ") + *website);
    return terms;
}

bool CueRetrieval::matchesContent(const Continuation& cue) const
{
    if (type && *type != cue.type())
        return false;
    if (place) {
        // The place is a whole term with its prefix, such as "App: Editor"; the bare application
        // name does not match. A cue without terms fails every place condition.
        const QStringList terms = placeSearchTerms(cue);
        if (std::none_of(terms.begin(), terms.end(),
                         [&](const QString& term) { return text::sameText(term, *place); }))
            return false;
    }
    const QString needle = text::trimmed(query);
    if (needle.isEmpty())
        return true;
    return anySearchableText(cue, [&](const QString& haystack) {
        return text::localizedStandardContains(haystack, needle);
    });
}

bool CueRetrieval::matches(const Continuation& cue, const QDateTime& now,
                           const QTimeZone& calendar) const
{
    if (!matchesContent(cue))
        return false;
    if (!reminderDateFilter)
        return true;
    if (cue.isDone())
        return false;
    const std::optional<QDateTime> reminder = effectiveReminder(cue);
    if (!reminder || !calendar.isValid() || !now.isValid())
        return false;
    // Days are calendar days in the given zone, not spans of 24 hours, since a clock change can
    // make a day shorter or longer or remove its midnight. If now is 23:30 UTC and the zone is two
    // hours ahead, it is already 01:30 of the next day there, so start is 22:00 UTC, ninety
    // minutes before now.
    const QDate today = now.toTimeZone(calendar).date();
    const QDateTime start = today.startOfDay(calendar);
    const QDateTime end = today.addDays(1).startOfDay(calendar);
    if (!start.isValid() || !end.isValid())
        return false;
    // Overdue means before today began, not before now: at 15:00, a reminder for 08:00 the same
    // day is still dueToday. The window excludes its end, so a reminder exactly at the next day's
    // start is upcoming and no reminder fits two filters.
    switch (*reminderDateFilter) {
    case ReminderDateFilter::overdue:
        return *reminder < start;
    case ReminderDateFilter::dueToday:
        return *reminder >= start && *reminder < end;
    case ReminderDateFilter::upcoming:
        break;
    }
    return *reminder >= end;
}

bool reminderOrder(const Continuation& a, const Continuation& b)
{
    const QDateTime dateA = effectiveReminder(a).value_or(distantFuture());
    const QDateTime dateB = effectiveReminder(b).value_or(distantFuture());
    if (dateA != dateB)
        return dateA < dateB;
    // Cues without a reminder all share the distant future, so the identity decides their order
    // among themselves.
    return uuidText(a.id) < uuidText(b.id);
}

} // namespace pinwell
