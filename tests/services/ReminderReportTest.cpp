/*
 * Checks the pure functions behind reminders: snooze dates, delivery keys, the list of reminders
 * to catch up on, and the wording of status, zone and date. None of them needs a notification
 * center, and the present moment is passed in, so the tests work on fixed dates. The delivery key
 * links them: it names one occurrence of a reminder, and the catch-up list leaves out those whose
 * key is already in the ledger.
 */
#include "Pinwell/services/ReminderReport.h"
#include "Pinwell/services/ReminderSnoozeOption.h"
#include "Pinwell/services/ReminderTexts.h"
#include "Platform/UserDefaults.h"
#include "ReminderCueFixtures.h"
#include "support/TestSupport.h"
#include "tests/support/EnglishLanguage.h"

#include <gtest/gtest.h>

using namespace pinwell;
using pinwell::test::cueID;
using pinwell::test::linkCue;
using pinwell::test::noteCue;
using pinwell::test::utc;

TEST(ReminderSnoozeOption, datesFromNow)
{
    // The five seconds are kept: ten minutes later is 15:30:05, not a rounded minute.
    const QDateTime now = utc(2026, 3, 4, 15, 20, 5);
    EXPECT_EQ(snoozeDate(ReminderSnoozeOption::tenMinutes, now), now.addSecs(600));
    EXPECT_EQ(snoozeDate(ReminderSnoozeOption::thirtyMinutes, now), now.addSecs(1800));
    EXPECT_EQ(snoozeDate(ReminderSnoozeOption::oneHour, now), now.addSecs(3600));
}

TEST(ReminderSnoozeOption, tomorrowMorningIsNineOnTheNextCalendarDay)
{
    const QTimeZone berlin("Europe/Berlin");
    struct Case {
        QDateTime now;
        QDateTime expected;
    } cases[] = {
        // 23:50 and 00:30 Berlin time both go to 09:00 of the next day, never the same day.
        {QDateTime({2026, 1, 5}, {23, 50}, berlin), QDateTime({2026, 1, 6}, {9, 0}, berlin)},
        {QDateTime({2026, 1, 6}, {0, 30}, berlin), QDateTime({2026, 1, 7}, {9, 0}, berlin)},
        // The night the clocks go forward.
        {QDateTime({2026, 3, 28}, {12, 0}, berlin), QDateTime({2026, 3, 29}, {9, 0}, berlin)},
    };
    // Noon on 28 March is at UTC+1 and 09:00 the next day at UTC+2, so only 20 hours lie between
    // them. Adding a fixed 21 hours would give 10:00, so the result has to come from the calendar
    // day and the wall-clock time.
    for (const auto& c : cases)
        EXPECT_EQ(snoozeDate(ReminderSnoozeOption::tomorrowMorning, c.now, berlin), c.expected)
            << c.now.toString(Qt::ISODate).toStdString();
}

TEST(ReminderSnoozeOption, rawValuesAndLabels)
{
    QStringList labels;
    for (const auto option : allCases<ReminderSnoozeOption>()) {
        // Each option must come back from its raw value unchanged, since text is what other code
        // can store.
        EXPECT_EQ(fromRawValue<ReminderSnoozeOption>(rawValue(option)), option);
        labels.append(label(option));
    }
    EXPECT_EQ(labels,
              (QStringList{"In 10 Minutes", "In 30 Minutes", "In 1 Hour", "Tomorrow Morning"}));
    // Unknown or empty text gives no value instead of falling back to some default option.
    EXPECT_EQ(fromRawValue<ReminderSnoozeOption>(u"fiveMinutes"), std::nullopt);
    EXPECT_EQ(fromRawValue<ReminderSnoozeOption>(u""), std::nullopt);
    EXPECT_EQ(fromRawValue<ReminderAlertState>(u"dueUnconfirmed"),
              ReminderAlertState::dueUnconfirmed);
    EXPECT_EQ(fromRawValue<ReminderAlertState>(u"fiveMinutes"), std::nullopt);
    EXPECT_EQ(fromRawValue<ReminderAlertState>(u""), std::nullopt);
}

TEST(ReminderReport, deliveryKeyNamesTheCueAndTheWholeSecondOfItsReminder)
{
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    // The key takes the whole second below the time: 12.9 seconds becomes 12. The id is written in
    // upper case.
    auto cue = noteCue(0xABCDEF, "Call", epoch.addMSecs(12'900));
    EXPECT_EQ(ReminderReport::deliveryKey(cue), "00ABCDEF-0000-4000-8000-000000000000:12");
    // Half a second before the epoch becomes -1, not 0, so rounding goes down on both sides of
    // zero.
    cue.noteReminderAt = epoch.addMSecs(-500);
    EXPECT_EQ(ReminderReport::deliveryKey(cue), "00ABCDEF-0000-4000-8000-000000000000:-1");
    // Once the cue is set aside, that time replaces the note's own time in the key, which makes it
    // a new occurrence.
    cue.snoozedUntil = utc(2026, 1, 5, 10, 0);
    EXPECT_EQ(ReminderReport::deliveryKey(cue), "00ABCDEF-0000-4000-8000-000000000000:1767607200");

    EXPECT_EQ(ReminderReport::deliveryKey(noteCue(1, "No time")), std::nullopt);
    // Both times are set, yet a link has no key, so it can never enter the ledger as a reminder.
    auto link = linkCue(2, "https://example.com");
    link.noteReminderAt = epoch;
    link.snoozedUntil = epoch;
    EXPECT_EQ(ReminderReport::deliveryKey(link), std::nullopt);
}

TEST(ReminderReport, catchUpListsDueUnseenRemindersInDueOrder)
{
    const QDateTime now = utc(2026, 1, 5, 12, 0);
    const QDateTime earlier = now.addSecs(-3600);
    // The ties are at 11:00:00.300, so only the id text can order them.
    auto tieB = noteCue(0x2B, "tie b", earlier.addMSecs(300));
    auto tieA = noteCue(0x2A, "tie a", earlier.addMSecs(300)); // same time, smaller UUID text
    auto first = noteCue(3, "first", earlier.addSecs(-60));
    // Due exactly now is included, while one second later is not.
    auto dueNow = noteCue(4, "due now", now);
    auto future = noteCue(5, "future", now.addSecs(1));
    auto done = noteCue(6, "done", earlier);
    done.completedAt = now;
    // Returning to the cue at the very moment it was due counts as having seen it. Returning one
    // second earlier, as in the next case, does not.
    auto returned = noteCue(7, "opened after", earlier);
    returned.returnedAt = earlier;
    auto returnedBefore = noteCue(8, "opened before", earlier);
    returnedBefore.returnedAt = earlier.addSecs(-1);
    // Its own time has passed, but it was set aside until 12:10, and that later time decides.
    auto snoozed = noteCue(9, "set aside", earlier);
    snoozed.snoozedUntil = now.addSecs(600);
    auto seen = noteCue(10, "seen", earlier);
    auto shown = noteCue(11, "shown", earlier);
    auto link = linkCue(12, "https://example.com");
    link.noteReminderAt = earlier;

    // Only the keys are passed, so being reviewed and being delivered have the same effect.
    const QSet<QString> ledger{*ReminderReport::deliveryKey(seen),
                               *ReminderReport::deliveryKey(shown)};
    // The input is deliberately out of order, so the result cannot owe its order to the list.
    const QList<Continuation> cues{tieB,    future, tieA,  done, returned, returnedBefore,
                                   snoozed, seen,   shown, link, dueNow,   first};
    // By due time: 10:59:00, 11:00:00, the two ties at 11:00:00.300 with 2A before 2B, then
    // 12:00:00.
    EXPECT_EQ(ReminderReport::catchUpCandidates(cues, now, ledger),
              (QList<QUuid>{first.id, returnedBefore.id, tieA.id, tieB.id, dueNow.id}));
}

TEST(ReminderTexts, statusFollowsTheReminderTime)
{
    const QDateTime now = utc(2026, 1, 5, 12, 0);
    const test::EnglishLanguage english;
    // Thirty seconds late still reads as due; at sixty seconds the wording changes.
    auto cue = noteCue(1, "Call", now.addSecs(-30));
    EXPECT_EQ(reminderStatusText(cue, now, english.store), "Reminder due");
    cue.noteReminderAt = now.addSecs(-60);
    EXPECT_EQ(reminderStatusText(cue, now, english.store), "Due earlier");
    cue.noteReminderAt = now.addSecs(1);
    EXPECT_EQ(reminderStatusText(cue, now, english.store), "Scheduled");
    // The time still lies one second ahead, so completion is checked before the time.
    cue.completedAt = now;
    EXPECT_EQ(reminderStatusText(cue, now, english.store), "Completed reminder");
    // No text at all for a note without a time or for a link, so a caller has to handle the
    // missing value.
    EXPECT_EQ(reminderStatusText(noteCue(2, "No time"), now, english.store), std::nullopt);
    auto link = linkCue(3, "https://example.com");
    link.noteReminderAt = now;
    EXPECT_EQ(reminderStatusText(link, now, english.store), std::nullopt);
}

TEST(ReminderTexts, timeZoneNamesItsCityOrSaysPrevious)
{
    // The city is the last part of the zone name, with underscores turned into spaces. "Etc/GMT+5"
    // also has a slash but names no city, so a slash alone is not enough.
    struct Case {
        QString zone;
        QString text;
    } cases[] = {
        {"America/New_York", "New York time"},
        {"America/Argentina/Buenos_Aires", "Buenos Aires time"},
        {"Etc/GMT+5", "your previous time zone"},
        {"UTC", "your previous time zone"},
        {"GMT", "your previous time zone"},
        {"", "your previous time zone"},
    };
    const test::EnglishLanguage english;
    for (const auto& c : cases)
        EXPECT_EQ(reminderTimeZoneText(c.zone, english.store), c.text) << c.zone.toStdString();
}

TEST(ReminderTexts, dateIsWrittenInTheLanguageAndTimeZoneGiven)
{
    auto defaults = platform::UserDefaults::inMemory();
    // The system language is fixed, so the result does not depend on the machine running the test.
    LanguageStore store(*defaults, SystemLanguagePreferences::fixed({"en-US"}, "en-US"));
    const QDateTime date = utc(2026, 1, 5, 15, 15, 40);
    // A narrow no-break space stands between the time and AM. An ordinary space looks much the
    // same but would fail the comparison.
    const QString narrowSpace = QString(QChar(0x202F));
    // 15:15:40 UTC is 10:15 in New York, and the seconds are left out.
    EXPECT_EQ(reminderDateText(date, QTimeZone("America/New_York"), store),
              "Mon, Jan 5, 2026, 10:15" + narrowSpace + "AM");
    // The same store is switched over, so the language is read at the call and not fixed when the
    // store is made. German also brings the 24-hour clock: 16:15.
    store.setSelection(AppLanguage::de);
    EXPECT_EQ(reminderDateText(date, QTimeZone("Europe/Berlin"), store),
              "Mo., 5. Jan. 2026, 16:15");
}
