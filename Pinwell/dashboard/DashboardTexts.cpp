/*
 * Chooses the words the dashboard shows for empty lists, the sidebar's selection, and a cue's
 * title, place, date and source. Fixed phrases are picked by precedence, with the special views
 * and searches ahead of the library filter. The texts for a cue come from its payload, its context
 * and any link preview, using the language store where words or dates depend on the language.
 * Nothing is kept between calls.
 */
#include "Pinwell/dashboard/DashboardTexts.h"

#include "Pinwell/details/LinkCueText.h"

#include "Pinwell/languages/IcuText.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedDates.h"
#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/ui-kit/TextDirection.h"

#include <unicode/reldatefmt.h>

namespace pinwell {

QString kindWord(AttachmentType type)
{
    // Only the first character is changed, and the raw value must have at least one. The result is
    // English and is not looked up here.
    QString raw = rawValue(type);
    raw[0] = raw[0].toUpper();
    return raw;
}

namespace {

struct EmptyTexts {
    const char16_t* title;
    const char16_t* message;
};

// The first matching case wins: a search within Recently Deleted, Recently Deleted itself, a
// search, then the library filter. A search in Done that finds nothing therefore reads "No
// matching cues", not "No completed cues yet". The pointers refer to string literals and stay
// valid for the whole run.
EmptyTexts emptyTexts(bool hasSearch, const DashboardFilter& filter, bool isRecovery)
{
    if (isRecovery && hasSearch)
        return {u"No matching deleted cues.", u"Try another search or filter."};
    if (isRecovery)
        return {u"No recently deleted cues.",
                u"Deleted cues stay here for 30 days. Original files are not deleted."};
    if (hasSearch)
        return {u"No matching cues", u"Try another search or filter."};
    switch (filter.kind) {
    case DashboardFilter::Kind::all:
        return {u"A quiet place to start", u"Leave your next step in the notch."};
    case DashboardFilter::Kind::active:
        return {u"Nothing waiting here", u"Your waiting cues will appear here."};
    case DashboardFilter::Kind::later:
        return {u"Nothing left for later", u"Cues you set aside will wait here."};
    case DashboardFilter::Kind::done:
        return {u"No completed cues yet", u"Finished cues will collect here."};
    // Only this kind goes on to the attachment type below; for the other kinds the type is not
    // consulted.
    case DashboardFilter::Kind::attachment:
        break;
    }
    switch (filter.type) {
    case AttachmentType::note:
        return {u"No note cues", u"Leave a thought for when you return."};
    case AttachmentType::checklist:
        return {u"No checklist cues", u"Keep your next steps together."};
    case AttachmentType::link:
        return {u"No link cues", u"Leave a link where you\u2019ll need it."};
    // The file case leaves the switch for the final return, so every path gives a text.
    case AttachmentType::file:
        break;
    }
    return {u"No file cues", u"Leave a file reference where you\u2019ll need it."};
}

} // namespace

QString emptyStateTitle(bool hasSearch, const DashboardFilter& filter, bool isRecovery)
{
    return QString::fromUtf16(emptyTexts(hasSearch, filter, isRecovery).title);
}

QString emptyStateMessage(bool hasSearch, const DashboardFilter& filter, bool isRecovery)
{
    return QString::fromUtf16(emptyTexts(hasSearch, filter, isRecovery).message);
}

QString sidebarSelectionTitle(bool showsRecentlyDeleted,
                              const std::optional<ReminderDateFilter>& reminder,
                              const DashboardFilter& filter)
{
    // Uses the same precedence as the sidebar's marks: Recently Deleted, then a reminder filter,
    // then the library. A type chosen in the retrieval has no influence here; the type is read
    // only from an attachment filter. The whole library is titled "Cues", although its sidebar row
    // says "All".
    if (showsRecentlyDeleted)
        return QStringLiteral("Recently Deleted");
    if (reminder) {
        switch (*reminder) {
        case ReminderDateFilter::overdue:
            return QStringLiteral("Overdue");
        case ReminderDateFilter::dueToday:
            return QStringLiteral("Due today");
        case ReminderDateFilter::upcoming:
            return QStringLiteral("Upcoming");
        }
    }
    switch (filter.kind) {
    case DashboardFilter::Kind::all:
        return QStringLiteral("Cues");
    case DashboardFilter::Kind::active:
        return QStringLiteral("Waiting");
    case DashboardFilter::Kind::later:
        return QStringLiteral("Later");
    case DashboardFilter::Kind::done:
        return QStringLiteral("Done");
    case DashboardFilter::Kind::attachment:
        break;
    }
    return kindWord(filter.type);
}

QString rowTitleText(const Continuation& cue, const std::optional<LinkPreviewSnapshot>& preview,
                     const LanguageStore& store)
{
    // A link's title comes from its preview and address alone, so the label for extra attachments
    // is added only to other kinds of cue.
    if (const auto* link = cue.payload.as<ContinuationPayload::Link>())
        return linkCueTitle(preview, link->url);
    const QString summary = cue.payload.summary(store);
    if (const std::optional<QString> extra = cue.extraAttachmentsLabel(store))
        return summary + QStringLiteral(" \u00B7 ") + *extra;
    return summary;
}

QString rowPlaceText(const Continuation& cue, const LanguageStore& store)
{
    // Trimming comes before the test, so a place title of nothing but spaces also becomes "Unknown
    // place".
    const QString place = text::trimmed(cue.context.placeTitle());
    return place.isEmpty() ? store.lookup(QStringLiteral("Unknown place")) : place;
}

namespace {

// Units are abbreviated ("2 hr. ago"), except in Indonesian, whose abbreviated day ("3 h lalu")
// reads as hours (jam): it writes its units whole ("3 hari yang lalu").
UDateRelativeDateTimeFormatterStyle relativeStyle(const LanguageStore& store)
{
    return store.locale().language() == QLocale::Indonesian ? UDAT_STYLE_LONG : UDAT_STYLE_SHORT;
}

// Expresses the age in the largest unit that fits, rounded down. 7,199 seconds is one hour,
// because 7199 / 3600 is 1 in whole numbers, and ten days is one week.
QString relativeText(const QDateTime& date, const QDateTime& now, const LanguageStore& store)
{
    const qint64 seconds = date.secsTo(now);
    // A date later than `now`, as after a clock change, counts as an age of zero and reads "now".
    const qint64 ago = std::max<qint64>(seconds, 0);
    struct Unit {
        qint64 seconds;
        URelativeDateTimeUnit unit;
    };
    // Must stay ordered from largest to smallest, since the loop stops at the first unit that
    // fits. Months and years are fixed lengths of 30 and 365 days, not calendar ones.
    static constexpr Unit units[] = {
        {365 * 86400, UDAT_REL_UNIT_YEAR}, {30 * 86400, UDAT_REL_UNIT_MONTH},
        {7 * 86400, UDAT_REL_UNIT_WEEK},   {86400, UDAT_REL_UNIT_DAY},
        {3600, UDAT_REL_UNIT_HOUR},        {60, UDAT_REL_UNIT_MINUTE},
    };
    double amount = double(ago);
    // Stays at seconds only if the age is under 60, which the formatting below uses as the sign
    // for "now".
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (const Unit& u : units)
        if (ago >= u.seconds) {
            amount = double(ago / u.seconds);
            unit = u.unit;
            break;
        }
    UErrorCode status = U_ZERO_ERROR;
    // One status passes through construction and formatting. ICU calls do nothing once it holds a
    // failure, so the single check at the end covers them all.
    icu::RelativeDateTimeFormatter formatter(icuLocale(store.localeIdentifier()), nullptr,
                                             relativeStyle(store), UDISPCTX_CAPITALIZATION_NONE,
                                             status);
    icu::UnicodeString out;
    // A cue saved within the last minute reads "now", never "0 seconds ago".
    if (unit == UDAT_REL_UNIT_SECOND)
        formatter.format(UDAT_DIRECTION_PLAIN, UDAT_ABSOLUTE_NOW, out, status);
    else
        formatter.formatNumeric(-amount, unit, out, status);
    // If ICU fails, the row still gets a date, in ISO form, rather than an empty text.
    if (U_FAILURE(status))
        return date.toString(Qt::ISODate);
    return fromIcu(out);
}

} // namespace

QString cueDateText(const Continuation& cue, const std::optional<QDateTime>& deletedAt,
                    const QDateTime& now, const QTimeZone& zone, const LanguageStore& store)
{
    // A deletion date replaces the age: it is written as a calendar day in `zone`, so the same
    // moment may name different days in different zones. The age needs no zone, as it is a plain
    // difference of two moments.
    if (deletedAt) {
        const QString day = localizedDateText(*deletedAt, date_skeleton::yearMonthDay, zone, store);
        return store.lookupFilled(QStringLiteral("Deleted {0}"), {day});
    }
    return relativeText(cue.createdAt, now, store);
}

QString rowSubtitleText(const QString& place, const QString& reminder)
{
    // Only the place goes through isolatedRun(); the separator and the reminder are appended
    // outside it. Without a reminder there is no trailing separator.
    const QString name = isolatedRun(place);
    return reminder.isEmpty() ? name : name + QStringLiteral(" \u00B7 ") + reminder;
}

QString cardSourceText(const Continuation& cue, const std::optional<LinkPreviewSnapshot>& preview,
                       const LanguageStore& store)
{
    // Unlike rowTitleText(), this leaves out the label for extra attachments, and a link shows its
    // site label instead of its title.
    const auto* link = cue.payload.as<ContinuationPayload::Link>();
    return link ? linkSiteLabel(preview, link->url) : cue.payload.summary(store);
}

} // namespace pinwell
