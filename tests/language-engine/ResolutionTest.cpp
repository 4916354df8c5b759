/*
 * Checks how LanguageEngine turns a typed note into a reminder result. Text is first projected,
 * then resolved against a given moment and a calendar that supplies the time zone and the first
 * weekday. Depending on the text, the result is a finished suggestion, a question for the missing
 * time or for am/pm, a past time, an invalid request or a plain note. The small builders below
 * make the expected results, and the moment is passed in so that the outcomes don't depend on the
 * system clock.
 */
#include "LanguageTestSupport.h"
#include "Pinwell/language-engine/LanguageEngine.h"

#include <gtest/gtest.h>

using namespace pinwell;
using pinwell::test::calendarIn;
using pinwell::test::local;
using R = NaturalLanguageReminderResult;

namespace {

// Wednesday 15 January 2025, 10:00 in Berlin; weeks start on Sunday.
const char* resolutionZone = "Europe/Berlin";
QDateTime resolutionNow()
{
    return local(resolutionZone, 2025, 1, 15, 10, 0);
}

// Resolving takes both the projection and the original text, and a suggestion is expected to carry
// the text as it was typed. The defaults fix the moment and the Berlin calendar; cases about other
// zones or dates replace them.
R resolve(const QString& text, const QDateTime& at = resolutionNow(),
          const ReminderCalendar& calendar = calendarIn(resolutionZone))
{
    return LanguageEngine::resolveReminder(LanguageEngine::project(text), text, at, calendar);
}

R suggestion(const QString& note, const QDateTime& date)
{
    return R{R::Suggestion{note, date}};
}
R needsTime(const QDateTime& day, const QString& expression)
{
    return R{R::NeedsTime{day, expression}};
}
R needsMeridiem(const QDateTime& day, int hour, int minute)
{
    return R{R::NeedsMeridiem{day, hour, minute}};
}

// The day comes first, then month and year, so day(3, 3, 2030) is 3 March 2030. The result is the
// start of that day in Berlin, whatever calendar the case itself uses.
QDateTime day(int d, int month = 1, int year = 2025)
{
    return local(resolutionZone, year, month, d);
}

TEST(Resolution, clockTimesOnDays)
{
    EXPECT_EQ(resolve("Remind me tomorrow at 5pm"),
              suggestion("Remind me tomorrow at 5pm", local(resolutionZone, 2025, 1, 16, 17)));
    // A bare hour from 1 to 12 can mean morning or evening, so the user is asked. The leading zero
    // in 07:30 marks a 24-hour time, which is already over at 10:00.
    EXPECT_EQ(resolve("call mom at 7"), needsMeridiem(day(15), 7, 0));
    EXPECT_EQ(resolve("call mom at 07:30"), R::pastTime());
    EXPECT_EQ(resolve("at 19:30"),
              suggestion("at 19:30", local(resolutionZone, 2025, 1, 15, 19, 30)));
    // Words such as tonight or evening pick the day but do not settle am or pm.
    EXPECT_EQ(resolve("tonight at 8"), needsMeridiem(day(15), 8, 0));
    EXPECT_EQ(resolve("this evening at 7"), needsMeridiem(day(15), 7, 0));
    EXPECT_EQ(resolve("at noon"), suggestion("at noon", local(resolutionZone, 2025, 1, 15, 12)));
    // Midnight is the start of the named day, not its end: today's was ten hours ago, and
    // tomorrow's is 16 January at 00:00.
    EXPECT_EQ(resolve("at midnight"), R::pastTime());
    EXPECT_EQ(resolve("tomorrow at midnight"),
              suggestion("tomorrow at midnight", local(resolutionZone, 2025, 1, 16, 0)));
    EXPECT_EQ(resolve("today at 9am"), R::pastTime());
    EXPECT_EQ(resolve("at 10:00am"), R::pastTime()); // a time equal to now is past
    EXPECT_EQ(resolve("at 12am tomorrow"), suggestion("at 12am tomorrow", day(16)));
    EXPECT_EQ(resolve("at 12 p.m."),
              suggestion("at 12 p.m.", local(resolutionZone, 2025, 1, 15, 12)));
}

TEST(Resolution, dayPhrasesWithoutTime)
{
    EXPECT_EQ(resolve("tomorrow"), needsTime(day(16), "tomorrow"));
    EXPECT_EQ(resolve("tomorrow morning"), needsTime(day(16), "tomorrow morning"));
    EXPECT_EQ(resolve("morning"), needsTime(day(15), "morning"));
    EXPECT_EQ(resolve("tonight"), needsTime(day(15), "tonight"));
    // The expression handed back is not always the typed one: "this" is dropped here, and "the day
    // after today" comes back as "tomorrow".
    EXPECT_EQ(resolve("this evening"), needsTime(day(15), "evening"));
    EXPECT_EQ(resolve("friday"), needsTime(day(17), "friday"));
    // A bare weekday may be today. "this monday" moves on to the 20th because Monday the 13th is
    // over, and "next friday" skips the 17th for the Friday of the following week.
    EXPECT_EQ(resolve("wednesday"), needsTime(day(15), "wednesday"));
    EXPECT_EQ(resolve("this monday"), needsTime(day(20), "this monday"));
    EXPECT_EQ(resolve("next friday"), needsTime(day(24), "next friday"));
    EXPECT_EQ(resolve("the day after today"), needsTime(day(16), "tomorrow"));
    EXPECT_EQ(resolve("day after tomorrow"), needsTime(day(17), "day after tomorrow"));
    EXPECT_EQ(resolve("march 3rd 2030"), needsTime(day(3, 3, 2030), "march 3rd 2030"));
}

TEST(Resolution, nextWeekdayDependsOnFirstWeekday)
{
    // Sunday-first: the week of Wed 15 Jan runs 12...18, so next sunday is the 19th.
    EXPECT_EQ(resolve("next sunday"), needsTime(day(19), "next sunday"));
    // Monday-first: the week runs 13...19, the next one starts on the 20th: next sunday is the
    // 26th.
    EXPECT_EQ(resolve("next sunday", resolutionNow(), calendarIn(resolutionZone, 2)),
              needsTime(day(26), "next sunday"));
}

TEST(Resolution, relativeTimesAreElapsedSeconds)
{
    EXPECT_EQ(resolve("in 2 hours"), suggestion("in 2 hours", resolutionNow().addSecs(7200)));
    EXPECT_EQ(resolve("in an hour"), suggestion("in an hour", resolutionNow().addSecs(3600)));
    EXPECT_EQ(resolve("in 1.5 hours"), suggestion("in 1.5 hours", resolutionNow().addSecs(5400)));
    EXPECT_EQ(resolve("in 3 days"), suggestion("in 3 days", resolutionNow().addSecs(3 * 86400)));
    // The amount must be above zero, and for minutes 100000 is the largest accepted: 100000 * 60 =
    // 6,000,000 seconds.
    EXPECT_EQ(resolve("in 0 minutes"), R::invalidReminderRequest());
    EXPECT_EQ(resolve("in 100001 minutes"), R::invalidReminderRequest());
    EXPECT_EQ(resolve("in 100000 minutes"),
              suggestion("in 100000 minutes", resolutionNow().addSecs(6'000'000)));
    // Across the spring change "in 1 day" is still exactly 86,400 s.
    const QDateTime before = local(resolutionZone, 2025, 3, 29, 12);
    // Noon on 29 March plus 86,400 seconds is 13:00 on the 30th by the wall clock, because that
    // night is an hour shorter.
    EXPECT_EQ(resolve("in 1 day", before), suggestion("in 1 day", before.addSecs(86400)));
}

TEST(Resolution, refusals)
{
    // These read as reminder requests but name two competing times or a value that can't exist, so
    // they are refused and not kept as plain notes.
    for (const char* text :
         {"in 2 hours tomorrow", "monday or tuesday", "at 5 or at 6", "at 13pm", "at 0am",
          "at 24:00", "at 7:60", "february 30", "january 99", "march 0"}) {
        EXPECT_EQ(resolve(text), R::invalidReminderRequest()) << text;
    }
}

TEST(Resolution, aDateNoCueCanKeepIsAnInvalidRequest)
{
    const QString late = "Remind me December 31 9999 at 11:30 pm";
    EXPECT_EQ(resolve(late, resolutionNow(), calendarIn("Europe/Berlin")),
              suggestion(late, local("Europe/Berlin", 9999, 12, 31, 23, 30)));
    // West of Greenwich the same wall time is already in the year 10000.
    EXPECT_EQ(resolve(late, resolutionNow(), calendarIn("America/Los_Angeles")),
              R::invalidReminderRequest());
    // Without a time there is no moment to reject yet, so the day is accepted and the time is
    // asked for. Midnight there is 08:00 UTC, still in 9999.
    EXPECT_EQ(
        resolve("Remind me December 31 9999", resolutionNow(), calendarIn("America/Los_Angeles"))
            .kind(),
        R::Kind::needsTime);
}

TEST(Resolution, unfinishedPhrasesArePlainNotes)
{
    // A cue with no complete value after it leaves the text an ordinary note, as while someone is
    // still typing: "at 5 p" is not read as 5, nor "at 5:3" as 5:03.
    for (const char* text : {"remind me at", "remind me in", "do it later", "at 5 p", "at 5:3",
                             "buy milk", "", "sometime tomorrow"}) {
        EXPECT_EQ(resolve(text), R::plainNote()) << text;
    }
}

// A date without a year that is over this year means the next one; a written year is kept.
TEST(Resolution, datesEarlierThisYearMeanNextYear)
{
    const QDateTime june = local(resolutionZone, 2025, 6, 10, 10);
    EXPECT_EQ(resolve("january 5", june), needsTime(day(5, 1, 2026), "january 5"));
    EXPECT_EQ(resolve("january 5 at 3pm", june),
              suggestion("january 5 at 3pm", local(resolutionZone, 2026, 1, 5, 15)));
    // The written year blocks the move to 2026, so the date stays in the past.
    EXPECT_EQ(resolve("january 5 2025", june), R::pastTime());
    EXPECT_EQ(resolve("june 12 at 3pm", june),
              suggestion("june 12 at 3pm", local(resolutionZone, 2025, 6, 12, 15)));
    // Today's date stays today, even when its time is over.
    EXPECT_EQ(resolve("june 10 at 9am", june), R::pastTime());
    // February 29 of a leap year that is over has no next-year date: it stays past.
    EXPECT_EQ(resolve("february 29", local(resolutionZone, 2024, 3, 10, 10)), R::pastTime());
}

TEST(Resolution, daylightSavingNights)
{
    const char* ny = "America/New_York";
    // 2 November 2025: 01:00...01:59 happens twice.
    const QDateTime backEve = local(ny, 2025, 11, 1, 10);
    // 1:30 names two moments an hour apart that night, so the request is refused and neither is
    // picked. 3:30 occurs once and resolves normally.
    EXPECT_EQ(resolve("tomorrow at 1:30am", backEve, calendarIn(ny)), R::invalidReminderRequest());
    EXPECT_EQ(resolve("tomorrow at 3:30am", backEve, calendarIn(ny)),
              suggestion("tomorrow at 3:30am", local(ny, 2025, 11, 2, 3, 30)));
    // 9 March 2025: 02:00...02:59 does not exist.
    const QDateTime forwardEve = local(ny, 2025, 3, 8, 10);
    // A time inside the gap is refused, not shifted to 3:30.
    EXPECT_EQ(resolve("tomorrow at 2:30am", forwardEve, calendarIn(ny)),
              R::invalidReminderRequest());
    EXPECT_EQ(resolve("tomorrow at 3:30am", forwardEve, calendarIn(ny)),
              suggestion("tomorrow at 3:30am", local(ny, 2025, 3, 9, 3, 30)));
    // In Santiago the clocks skip midnight on 7 September 2025: that day begins at 01:00.
    const char* santiago = "America/Santiago";
    const QDateTime eve = local(santiago, 2025, 9, 6, 10);
    // An explicit midnight doesn't exist on that day and is refused, while the day alone is still
    // valid and is represented by its first real moment, 01:00.
    EXPECT_EQ(resolve("tomorrow at midnight", eve, calendarIn(santiago)),
              R::invalidReminderRequest());
    EXPECT_EQ(resolve("tomorrow", eve, calendarIn(santiago)),
              needsTime(QDateTime(QDate(2025, 9, 7), QTime(1, 0), QTimeZone(santiago)).toUTC(),
                        "tomorrow"));
}

TEST(Resolution, daysFollowTheCalendarZone)
{
    // 23:30 in Berlin is already the next day in Tokyo.
    const QDateTime lateBerlin = local(resolutionZone, 2025, 1, 15, 23, 30);
    // "tomorrow" is counted from the date in the calendar's zone. 23:30 in Berlin is 07:30 on the
    // 16th in Tokyo, so it gives the 17th there and the 16th with the Berlin calendar.
    EXPECT_EQ(resolve("tomorrow", lateBerlin, calendarIn("Asia/Tokyo")),
              needsTime(local("Asia/Tokyo", 2025, 1, 17), "tomorrow"));
    EXPECT_EQ(resolve("tomorrow", lateBerlin), needsTime(day(16), "tomorrow"));
}

TEST(Resolution, otherScriptDigitsAreReadAsNumbers)
{
    // Devanagari digits pass the projection unchanged and are read as decimal digits.
    EXPECT_EQ(resolve("in \u0969 hours"),
              suggestion("in \u0969 hours", resolutionNow().addSecs(3 * 3600)));
    // These digits spell 09:30, and the leading zero makes it a 24-hour time, so am or pm is not
    // asked for. The suggestion keeps the digits as typed.
    EXPECT_EQ(resolve("at \u0966\u096F:\u0969\u0966 tomorrow"),
              suggestion("at \u0966\u096F:\u0969\u0966 tomorrow",
                         local(resolutionZone, 2025, 1, 16, 9, 30)));
}

} // namespace
