/*
 * Pins how cues are found and ordered: by text, payload type, place and reminder date.
 * matchesContent answers for the conditions that need no clock, while matches also takes the
 * current time and a time zone to sort a reminder into overdue, today or upcoming. Conditions left
 * empty let everything through. Reminder cases pass the Berlin zone explicitly, so the results do
 * not depend on the machine's own zone. reminderOrder is checked on its own as a sorting rule.
 */
#include "Pinwell/model/CueRetrieval.h"
#include "Pinwell/model/Continuation.h"
#include "PlaceFixtures.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using Filter = ReminderDateFilter;

namespace {

// The window title holds "Work" and the application id holds "com.apple", which lets the text
// search show that it reads the title but not the id.
Continuation note(const QString& text, std::optional<QDateTime> reminder = std::nullopt)
{
    Continuation cue;
    cue.context = app("com.apple.mail", "Mail", "Inbox \u2014 Work");
    cue.payload = ContinuationPayload::note(text);
    cue.noteReminderAt = reminder;
    cue.createdAt = at("2026-01-01T09:00:00Z");
    return cue;
}

Continuation withPayload(ContinuationPayload payload)
{
    Continuation cue = note("");
    cue.payload = std::move(payload);
    return cue;
}

// The fields are, in order, type, place, text and reminder filter; only the text is set here.
CueRetrieval queryFor(const QString& query)
{
    return CueRetrieval{std::nullopt, std::nullopt, query, std::nullopt};
}

} // namespace

TEST(CueRetrieval, textSearch)
{
    Continuation file =
        withPayload(ContinuationPayload::file("Budget.xlsx", "/Users/ann/Finance/Budget.xlsx"));
    file.additionalFileAttachments =
        QList{FileAttachment{QUuid::createUuid(), "Plan.pdf", "/Users/ann/Quarterly/Plan.pdf", {}}};
    // A file message is not searched, so "secret" must find nothing, whereas the link message
    // below is searched.
    file.fileMessage = "secret message";
    Continuation checklist = withPayload(ContinuationPayload::checklist(
        {ChecklistItem{QUuid::createUuid(), "Call the bank", false, {}}}));
    Continuation link = withPayload(ContinuationPayload::link("https://x.example/"));
    link.linkMessage = "  Read later ";

    // The rows point to the cues declared above, so those must stay alive and unmoved while the
    // loop runs.
    struct Case {
        const char* query;
        const Continuation* cue;
        bool expected;
    };
    Continuation cafe = note("Caf\u00e9 au lait");
    // "finance" occurs only in the main path and "quarterly" only in the path of the extra file.
    // "cafe" matches with or without the accent, but "au caf" does not, because the query must
    // occur as one piece. A blank query accepts every cue it is given.
    const Case cases[] = {
        {"quarterly", &file, true},  {"finance", &file, true},   {"secret", &file, false},
        {"com.apple", &file, false}, {"BANK", &checklist, true}, {"work", &checklist, true},
        {"read LATER", &link, true}, {"cafe", &cafe, true},      {"CAF\u00c9 AU", &cafe, true},
        {"au caf", &cafe, false},    {"  \n", &file, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(queryFor(QString::fromUtf8(c.query)).matchesContent(*c.cue), c.expected);
    }
}

TEST(CueRetrieval, typeAndPlaceConditions)
{
    Continuation page = note("n");
    page.context = browserPage("https://WWW.Shop.Example/x");
    // The website term uses the lowercased host without www, so pages from either form of the site
    // share one term.
    EXPECT_EQ(placeSearchTerms(page), (QStringList{"App: Safari", "Website: shop.example"}));

    CueRetrieval byPlace{std::nullopt, QString("Website: shop.example"), "", std::nullopt};
    EXPECT_TRUE(byPlace.matchesContent(page));
    // A place is picked from the listed terms and compared exactly, case included, unlike the free
    // text.
    byPlace.place = "website: shop.example";
    EXPECT_FALSE(byPlace.matchesContent(page));

    Continuation spaced = note("n");
    // The trailing space stays in the term and is not trimmed, so the term without it does not
    // match.
    spaced.context.applicationName = "Mail ";
    EXPECT_EQ(placeSearchTerms(spaced), QStringList{"App: Mail "});
    EXPECT_FALSE((CueRetrieval{std::nullopt, QString("App: Mail"), "", std::nullopt})
                     .matchesContent(spaced));

    // Without an application name, and with a file address that has no host, there is nothing to
    // list.
    Continuation hostless = note("n");
    hostless.context.applicationName.reset();
    hostless.context.urlString = "file:///tmp/a.html";
    EXPECT_TRUE(placeSearchTerms(hostless).isEmpty());

    EXPECT_FALSE(
        (CueRetrieval{AttachmentType::link, std::nullopt, "", std::nullopt}).matchesContent(page));
    EXPECT_TRUE(
        (CueRetrieval{AttachmentType::note, std::nullopt, "", std::nullopt}).matchesContent(page));
}

TEST(CueRetrieval, reminderFilters)
{
    const QTimeZone berlin("Europe/Berlin");
    // At 15:00 the 09:00 reminder has passed but is still due today, because the calendar day
    // decides and not the hour. Overdue starts with the day before.
    const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(15, 0), berlin);
    const QDateTime nineToday = QDateTime(QDate(2026, 3, 10), QTime(9, 0), berlin);
    const QDateTime lateYesterday = QDateTime(QDate(2026, 3, 9), QTime(23, 59), berlin);
    const QDateTime startTomorrow = QDateTime(QDate(2026, 3, 11), QTime(0, 0), berlin);

    Continuation done = note("d", nineToday);
    done.completedAt = now;
    // The snooze time replaces the reminder: tomorrow's reminder snoozed to 09:00 today counts as
    // due today.
    Continuation snoozedEarlier = note("s", startTomorrow);
    snoozedEarlier.snoozedUntil = nineToday;
    // A snooze alone does not make a reminder, so this cue fits no filter.
    Continuation snoozedNoReminder = note("s");
    snoozedNoReminder.snoozedUntil = nineToday;
    Continuation link = withPayload(ContinuationPayload::link("https://x.example/"));
    link.noteReminderAt = nineToday;

    struct Case {
        const char* name;
        Continuation cue;
        std::optional<Filter> expected; // the one filter it matches, if any
    };
    const Case cases[] = {
        {"09:00 today", note("a", nineToday), Filter::dueToday},
        {"23:59 yesterday", note("b", lateYesterday), Filter::overdue},
        {"start of tomorrow", note("c", startTomorrow), Filter::upcoming},
        {"done", done, std::nullopt},
        {"snooze decides", snoozedEarlier, Filter::dueToday},
        {"no reminder", snoozedNoReminder, std::nullopt},
        {"not a note", link, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tries all three filters on each cue, which also shows that no cue falls under two of
        // them. An empty expectation equals no filter, so each must then refuse.
        for (Filter filter : {Filter::overdue, Filter::dueToday, Filter::upcoming}) {
            CueRetrieval retrieval{std::nullopt, std::nullopt, "", filter};
            EXPECT_EQ(retrieval.matches(c.cue, now, berlin), c.expected == filter);
        }
        // Without conditions even completed cues and links pass; only the reminder filter leaves
        // them out.
        EXPECT_TRUE((CueRetrieval{}).matches(c.cue, now, berlin));
    }
    // A default QTimeZone is invalid and has no day boundaries, so a cue that is due today in
    // Berlin is refused.
    EXPECT_FALSE((CueRetrieval{std::nullopt, std::nullopt, "", Filter::dueToday})
                     .matches(note("a", nineToday), now, QTimeZone()));
}

TEST(CueRetrieval, dayBoundariesFollowDaylightSaving)
{
    // 2026-03-29 has 23 hours in Berlin; its end is midnight local time, 22:00 UTC.
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime now = QDateTime(QDate(2026, 3, 29), QTime(12, 0), berlin);
    CueRetrieval today{std::nullopt, std::nullopt, "", Filter::dueToday};
    EXPECT_TRUE(today.matches(note("a", at("2026-03-29T21:59:59Z")), now, berlin));
    // Local midnight at the start is 23:00 UTC on the 28th. Adding 24 hours would end the day at
    // 23:00 UTC and wrongly count this reminder as today.
    EXPECT_FALSE(today.matches(note("a", at("2026-03-29T22:00:00Z")), now, berlin));
}

TEST(CueRetrieval, reminderOrder)
{
    // Neither cue has a reminder and both share a creation time, so the id breaks the tie. A cue
    // must not come before itself, as std::sort needs a strict order.
    Continuation a = note("a");
    a.id = QUuid("{00000000-0000-4000-8000-00000000000A}");
    Continuation b = note("b");
    b.id = QUuid("{00000000-0000-4000-8000-00000000000B}");
    EXPECT_TRUE(reminderOrder(a, b));
    EXPECT_FALSE(reminderOrder(b, a));
    EXPECT_FALSE(reminderOrder(a, a));

    Continuation withReminder = note("r", at("2030-01-01T00:00:00Z"));
    // The largest id shows that having a reminder outranks the id.
    withReminder.id = QUuid("{FFFFFFFF-0000-4000-8000-000000000000}");
    EXPECT_TRUE(reminderOrder(withReminder, a));
    EXPECT_FALSE(reminderOrder(a, withReminder));

    // Both reminders fall in 2030, but the snooze moves this one to 2029, so it comes first.
    Continuation snoozed = note("s", at("2030-01-01T00:00:00Z"));
    snoozed.snoozedUntil = at("2029-01-01T00:00:00Z");
    EXPECT_TRUE(reminderOrder(snoozed, withReminder));
}
