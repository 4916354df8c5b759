/*
 * Checks that everyday time phrases in nine languages come out of LanguageEngine::analyze as the
 * right kind of result with the right moment. Tables of rows, grouped by construction, feed one
 * parameterised test. Each row's text is read at one fixed time in one zone, and expected() builds
 * the result to compare with from the same row. The whole result is compared, so the kind and the
 * data it carries both have to match. The last test leaves the tables and changes the calendar's
 * locale, because the order of 1/3 depends on it.
 */
#include "LanguageTestSupport.h"
#include "Pinwell/language-engine/LanguageEngine.h"

#include <gtest/gtest.h>

// Everyday phrasings of one construction, written the way each of the nine languages writes it,
// with the moment the text names. Typed on Wednesday 16 December 2026 at 10:00 in New York.

using namespace pinwell;
using pinwell::test::calendarIn;
using pinwell::test::local;
using R = NaturalLanguageReminderResult;
using K = R::Kind;

namespace {

// Used for the expected moments and for the calendar given to the engine. The two have to agree,
// since 17:00 in one zone is another instant than 17:00 in a second one. Rows reach from December,
// in standard time, to the following September, in daylight time, so a named zone is needed here
// and a fixed offset would not do.
const char* readingZone = "America/New_York";
// The rows are worked out from this moment. The weekday decides names of days: "fri" is the 18th,
// two days ahead, while "tues" is the 22nd, because this week's Tuesday is over. The hour decides
// what has passed: "december 16 at 9am" is an hour gone, and "in 2 hours and 15 minutes" ends at
// 12:15 on the same day. Changing it means working out the relative rows, the past times and the
// years afresh.
const QDateTime readingNow = local(readingZone, 2026, 12, 16, 10);

// Wall-clock parts ordered so that a row can stop once the rest is at its default: {12, 18} is a
// day, {12, 25, 17} is 25 December 2026 at 17:00. The year comes last, so a row that sets it has
// to write the hour and minute too, as in {1, 3, 17, 0, 2027}.
struct Moment {
    // Zero for month and day means that no date was given. This is fine for plain notes, invalid
    // requests and past times, where expected() doesn't look at the moment. A suggestion,
    // needsTime or needsMeridiem row has to set both.
    int month = 0;
    // The date on which the moment falls, which can be one later than the day named. "mañana a las
    // 12 de la noche" names the 17th, but its midnight ends that evening, so the row has the 18th.
    // "besok jam 2 malam" moves on in the same way. When the meridiem is still open nothing is
    // moved: "Freitagnacht um 1 Uhr" keeps Friday the 18th.
    int day = 0;
    // On the 24-hour clock for a suggestion, so "jam 10 malam" is 22. For needsMeridiem it is the
    // hour before morning or evening is chosen: "at 3 in the afternoon tomorrow" has 3, not 15.
    // Zero is a real midnight in a suggestion, as in "tonight at 12am", but in a needsTime row it
    // only means that no clock time was named.
    int hour = 0;
    // Minutes said in words are already worked in, and subtracting can change the hour as well. "a
    // las 6 menos cuarto" is 5 and 45, "jam 6 kurang seperempat sore" is 17 and 45, and "الساعة 6
    // إلا 10 دقائق مساء" is 17 and 50. The Chinese 三刻 counts three quarters, so 下午5点三刻 has 45
    // here.
    int minute = 0;
    // A row whose date rolls over has to write 2027 itself, or the expected moment would lie in
    // the past: "3 Agu jam 5 sore" is August 2027, while "december 20" is four days ahead and
    // keeps the default. A year in the text is taken as it stands, so "january 3 2026" is a past
    // time and doesn't move on to 2027.
    int year = 2026;
};

// Which fields count depends on the kind. A suggestion uses the text and the whole moment,
// needsTime the date and the expression, needsMeridiem the date, hour and minute, and the other
// kinds nothing but the kind. A value in a field that its kind doesn't use is ignored, so a
// mistake there won't make the row fail.
struct ReadingCase {
    // UTF-8, as a person would type it, with capitals, accents and punctuation left in because
    // they can decide the reading. "um 7.12." is a dotted clock time, yet "25.12. um 17 Uhr"
    // starts with a date. The pointer refers to a string literal, so it stays valid in the copies
    // gtest makes of a row.
    const char* text;
    // How much the text settles. A day with a clear clock time is a suggestion, and a day without
    // a clock time is needsTime. An hour that could be morning or evening is needsMeridiem:
    // "Treffen um 3" has to ask, "Treffen um 15 Uhr" doesn't.
    K kind;
    // A row whose kind carries no moment can end after the kind, as the one for "meet Jan 3pm"
    // does; the default then supplies an empty moment.
    Moment at = {};              // the suggested moment, or the day (and clock time) to confirm
    // English whatever language was typed, with the day before the part of the day. "por la tarde
    // mañana" and "العصر بكرة" both expect "tomorrow afternoon", and "evening of december 24"
    // expects "december 24 evening". Short month names are written out, so "dec 25" gives
    // "december 25". 明早 expects plain "tomorrow", without its morning.
    const char* expression = ""; // the day phrase of a day that needs a time
};

// Has to stay in the same namespace as ReadingCase, because gtest finds it by argument-dependent
// lookup. Without it a failed row would be reported as the bytes of the struct, which don't tell
// which phrase was misread.
void PrintTo(const ReadingCase& c, std::ostream* os)
{
    *os << c.text;
}

// Turns a row into the complete result that the engine has to return, so that one comparison
// covers everything. The row for "le 3 janv. à 17h" with {1, 3, 17, 0, 2027} becomes a suggestion
// that holds this very text and 3 January 2027 at 17:00 in New York. The values come from the row
// alone and nothing is asked of the engine, so a misreading can't slip into both sides of the
// comparison.
R expected(const ReadingCase& c)
{
    // A suggestion carries the typed text back in full, with the time phrase still in it. The test
    // body converts the row in the same way, so the two strings are equal unless the engine alters
    // the text.
    const QString text = QString::fromUtf8(c.text);
    const Moment& m = c.at;
    // Three kinds carry data from the row and the others are made without arguments. Because there
    // is a default, a kind added later would be expected as a plain note, with no compiler warning
    // about the unhandled value, until it gets a case here.
    switch (c.kind) {
    // The day and the clock time are joined into one instant. "demain à 18h moins le quart" has
    // {12, 17, 17, 45}: the day after the 16th, and 18:00 less fifteen minutes. Spans are written
    // as the moment they end, so "in an hour and a half" is 11:30, counted from 10:00.
    case K::suggestion:
        return R{R::Suggestion{text, local(readingZone, m.year, m.month, m.day, m.hour, m.minute)}};
    // Only the date is passed on, and any hour in the row is dropped. A part of the day isn't
    // turned into a clock time: "in the morning on friday" expects 18 December and keeps the
    // morning only in the phrase "friday morning".
    case K::needsTime:
        return R{R::NeedsTime{local(readingZone, m.year, m.month, m.day), c.expression}};
    // The day and the clock time stay apart, since no single instant is known yet. Words for the
    // night settle some hours and leave others open: "um 2 Uhr nachts" is 02:00 on the 17th, "um
    // 11 Uhr nachts" is 23:00 on the 16th, but "um 5 Uhr nachts" comes here with 5 and 0.
    // Near-equal spellings differ as well: the Chinese 明晚8点 is a suggestion for 20:00, while the
    // Japanese 明晩7時 still has to ask.
    case K::needsMeridiem:
        return R{R::NeedsMeridiem{local(readingZone, m.year, m.month, m.day), m.hour, m.minute}};
    // For texts that clearly want a reminder but don't name one possible moment. The unit makes
    // the difference with a clock time beside it: "in 2 days at 5pm" is a suggestion for the 18th,
    // "in 2 weeks at 5pm" belongs here. So do days outside every month, such as "on the 32nd at
    // 5pm" and "le 0 à 17h".
    case K::invalidReminderRequest:
        return R::invalidReminderRequest();
    // For one exact moment that lies before readingNow. Today's date isn't moved on when only its
    // hour has passed: "on the 16th at 9am" is a past time, not 16 January. "at 5pm on the 3rd"
    // differs, because that whole day is over, and it becomes 3 January 2027.
    case K::pastTime:
        return R::pastTime();
    // Takes the plainNote rows, and any kind without a case of its own. Many of these rows sit
    // close to a real time phrase: "Umsatz um 3 steigern" has the same "um 3" as "Treffen um 3",
    // and "lire les pages 12 à 20 du chapitre 3" has an "à 20" that is no hour. A rule widened to
    // catch more phrases is likely to fail on such rows first.
    default:
        return R::plainNote();
    }
}

// Holds no state and only ties the row type to the test. Each table instantiates it under its own
// name, so a failure is listed as TwelveAtNight/Reading or DatesInDigits/Reading and shows which
// construction broke. The tables give no name generator, so gtest numbers the rows, and inserting
// one shifts the numbers of those after it.
class Reading : public testing::TestWithParam<ReadingCase> {};

// Runs once for each row, and the language is never passed in, so all the languages share one set
// of readings. "minggu" is Sunday in "minggu jam 10 pagi" but a week in "2 minggu lagi jam 5
// sore", and "des" is December in "25 Des jam 5 sore" but an article in "envoie 2 des fichiers à
// 17h". A rule added for one language can therefore break a row of another, so the whole set has
// to run after a change.
TEST_P(Reading, namesTheMomentTheTextSays)
{
    const QString text = QString::fromUtf8(GetParam().text);
    // The calendar supplies the zone and also the order of dates in digits, which is month first
    // here: "1/3 at 9am" is 3 January in the table. Rows such as "12/25 at 5pm" and "25/12 à 17h"
    // don't depend on that order, because 25 can't be a month.
    EXPECT_EQ(LanguageEngine::analyze(text, readingNow, calendarIn(readingZone)).result,
              expected(GetParam()));
}

// Abbreviated month names, before or after the day, and English month names after the day.
INSTANTIATE_TEST_SUITE_P(
    AbbreviatedMonths, Reading,
    testing::Values(ReadingCase{"dec 25 at 5pm", K::suggestion, {12, 25, 17}},
                    ReadingCase{"Dec. 25 at 5pm", K::suggestion, {12, 25, 17}},
                    ReadingCase{"25 Dec at 5pm", K::suggestion, {12, 25, 17}},
                    ReadingCase{"25th of December at 5pm", K::suggestion, {12, 25, 17}},
                    ReadingCase{"sept 5 at 9am", K::suggestion, {9, 5, 9, 0, 2027}},
                    ReadingCase{"dec 25", K::needsTime, {12, 25}, "december 25"},
                    ReadingCase{"le 25 déc. à 17h", K::suggestion, {12, 25, 17}},
                    ReadingCase{"le 3 janv. à 17h", K::suggestion, {1, 3, 17, 0, 2027}},
                    ReadingCase{"1er janvier à 17h", K::suggestion, {1, 1, 17, 0, 2027}},
                    ReadingCase{"25 dic a las 5 de la tarde", K::suggestion, {12, 25, 17}},
                    ReadingCase{"3 ene a las 17:00", K::suggestion, {1, 3, 17, 0, 2027}},
                    ReadingCase{"25. Dez. um 17 Uhr", K::suggestion, {12, 25, 17}},
                    ReadingCase{"3. Jan um 17 Uhr", K::suggestion, {1, 3, 17, 0, 2027}},
                    ReadingCase{"25 Des jam 5 sore", K::suggestion, {12, 25, 17}},
                    ReadingCase{"3 Agu jam 5 sore", K::suggestion, {8, 3, 17, 0, 2027}},
                    // Abbreviations typed without accents, the German "Mrz" and the Indonesian
                    // spellings with P (Pebruari, Nopember).
                    ReadingCase{"le 3 fev à 17h", K::suggestion, {2, 3, 17, 0, 2027}},
                    ReadingCase{"le 3 fevr. à 17h", K::suggestion, {2, 3, 17, 0, 2027}},
                    ReadingCase{"3. Mrz um 17 Uhr", K::suggestion, {3, 3, 17, 0, 2027}},
                    ReadingCase{"3 Peb jam 5 sore", K::suggestion, {2, 3, 17, 0, 2027}},
                    ReadingCase{"3 Pebruari jam 5 sore", K::suggestion, {2, 3, 17, 0, 2027}},
                    ReadingCase{"3 Nop jam 5 sore", K::suggestion, {11, 3, 17, 0, 2027}},
                    ReadingCase{"3 Nopember jam 5 sore", K::suggestion, {11, 3, 17, 0, 2027}},
                    // Not a month: the French article, and a clock time after a name.
                    ReadingCase{"envoie 2 des fichiers à 17h", K::suggestion, {12, 16, 17}},
                    ReadingCase{"meet Jan 3pm", K::plainNote}));

// Twelve at night is the midnight that ends the evening, not noon; small hours of tonight belong
// to the night ahead.
INSTANTIATE_TEST_SUITE_P(
    TwelveAtNight, Reading,
    testing::Values(ReadingCase{"a las 12 de la noche", K::suggestion, {12, 17, 0}},
                    ReadingCase{"mañana a las 12 de la noche", K::suggestion, {12, 18, 0}},
                    ReadingCase{"à 12h du soir", K::suggestion, {12, 17, 0}},
                    ReadingCase{"um 12 Uhr abends", K::suggestion, {12, 17, 0}},
                    ReadingCase{"晚上12点", K::suggestion, {12, 17, 0}},
                    ReadingCase{"明天晚上12点半", K::suggestion, {12, 18, 0, 30}},
                    ReadingCase{"الساعة 12 بالليل", K::suggestion, {12, 17, 0}},
                    ReadingCase{"tonight at midnight", K::suggestion, {12, 17, 0}},
                    ReadingCase{"tonight at 12am", K::suggestion, {12, 17, 0}},
                    ReadingCase{"tonight at 1am", K::suggestion, {12, 17, 1}},
                    ReadingCase{"tomorrow evening at 12am", K::suggestion, {12, 18, 0}},
                    ReadingCase{"um 12 Uhr nachts", K::suggestion, {12, 17, 0}},
                    ReadingCase{"morgen um 12 Uhr nachts", K::suggestion, {12, 18, 0}},
                    ReadingCase{"الساعة 12 ليلا", K::suggestion, {12, 17, 0}},
                    ReadingCase{"الساعة 12 ليلاً", K::suggestion, {12, 17, 0}},
                    // The small hours said with a word for the night are the coming night's,
                    // not the afternoon's.
                    ReadingCase{"a las 2 de la noche", K::suggestion, {12, 17, 2}},
                    ReadingCase{"mañana a las 2 de la noche", K::suggestion, {12, 18, 2}},
                    ReadingCase{"à 1h du soir", K::suggestion, {12, 17, 1}},
                    ReadingCase{"um 1 Uhr abends", K::suggestion, {12, 17, 1}},
                    ReadingCase{"um 2 Uhr nachts", K::suggestion, {12, 17, 2}},
                    ReadingCase{"um 2.30 Uhr nachts", K::suggestion, {12, 17, 2, 30}},
                    ReadingCase{"jam 1 malam", K::suggestion, {12, 17, 1}},
                    ReadingCase{"besok jam 2 malam", K::suggestion, {12, 18, 2}},
                    ReadingCase{"jam 1.30 malam", K::suggestion, {12, 17, 1, 30}},
                    ReadingCase{"الساعة 1 بالليل", K::suggestion, {12, 17, 1}},
                    ReadingCase{"الساعة 2 الليل", K::suggestion, {12, 17, 2}},
                    ReadingCase{"الساعة 3 ليلا", K::suggestion, {12, 17, 3}},
                    ReadingCase{"晚上1点", K::suggestion, {12, 17, 1}},
                    ReadingCase{"明天晚上2点半", K::suggestion, {12, 18, 2, 30}},
                    // Other hours of the evening, and twelve in the afternoon, are unchanged.
                    ReadingCase{"a las 11 de la noche", K::suggestion, {12, 16, 23}},
                    ReadingCase{"um 11 Uhr nachts", K::suggestion, {12, 16, 23}},
                    ReadingCase{"um 5 Uhr nachts", K::needsMeridiem, {12, 16, 5}},
                    ReadingCase{"jam 10 malam", K::suggestion, {12, 16, 22}},
                    ReadingCase{"الساعة 10 ليلا", K::suggestion, {12, 16, 22}},
                    ReadingCase{"晚上11点", K::suggestion, {12, 16, 23}},
                    ReadingCase{"a las 12 de la tarde", K::suggestion, {12, 16, 12}},
                    // A small hour with no clock word before it stays a plain note.
                    ReadingCase{"1 de la noche", K::plainNote}));

// Hour 0 written with a period word: 午前0時 is midnight, 午後0時 noon.
INSTANTIATE_TEST_SUITE_P(
    HourZeroWithPeriod, Reading,
    testing::Values(ReadingCase{"12月31日の午前0時", K::suggestion, {12, 31, 0}},
                    ReadingCase{"12月31日の午後0時", K::suggestion, {12, 31, 12}},
                    ReadingCase{"明日の午前0時30分", K::suggestion, {12, 17, 0, 30}},
                    ReadingCase{"明日の午後0時半", K::suggestion, {12, 17, 12, 30}},
                    ReadingCase{"明日午前0:15", K::suggestion, {12, 17, 0, 15}},
                    ReadingCase{"明天凌晨0点", K::suggestion, {12, 17, 0}}));

// The day after tomorrow keeps its "after" in every language; the day after that is three days
// ahead.
INSTANTIATE_TEST_SUITE_P(
    DayAfterTomorrow, Reading,
    testing::Values(
        ReadingCase{"day after tomorrow at 9am", K::suggestion, {12, 18, 9}},
        ReadingCase{"pasado mañana", K::needsTime, {12, 18}, "day after tomorrow"},
        ReadingCase{"pasado mañana a las 9 de la mañana", K::suggestion, {12, 18, 9}},
        ReadingCase{"après-demain à 9h du matin", K::suggestion, {12, 18, 9}},
        ReadingCase{"après demain à 17h", K::suggestion, {12, 18, 17}},
        ReadingCase{"übermorgen um 17 Uhr", K::suggestion, {12, 18, 17}},
        ReadingCase{"lusa jam 9 pagi", K::suggestion, {12, 18, 9}},
        ReadingCase{"besok lusa jam 9 pagi", K::suggestion, {12, 18, 9}},
        ReadingCase{"بعد بكرة الساعة ٩ صباحا", K::suggestion, {12, 18, 9}},
        ReadingCase{"بعد غد الساعة ٩ صباحا", K::suggestion, {12, 18, 9}},
        ReadingCase{"明後日の午前9時", K::suggestion, {12, 18, 9}},
        ReadingCase{"后天上午9点", K::suggestion, {12, 18, 9}},
        ReadingCase{"後天上午9點", K::suggestion, {12, 18, 9}},
        ReadingCase{"大后天上午9点", K::suggestion, {12, 19, 9}},
        ReadingCase{"after tomorrow at 9am", K::suggestion, {12, 18, 9}},
        ReadingCase{"le surlendemain à 17h", K::suggestion, {12, 18, 17}},
        ReadingCase{"überübermorgen um 17 Uhr", K::suggestion, {12, 19, 17}},
        ReadingCase{"el día después de mañana a las 9 de la mañana", K::suggestion, {12, 18, 9}},
        ReadingCase{"بعد بكرا الساعة ٩ صباحا", K::suggestion, {12, 18, 9}},
        ReadingCase{"しあさっての午前9時", K::suggestion, {12, 19, 9}}));

// Hours and minutes separated by a dot.
INSTANTIATE_TEST_SUITE_P(
    ClockWithDot, Reading,
    testing::Values(ReadingCase{"at 7.30pm", K::suggestion, {12, 16, 19, 30}},
                    ReadingCase{"tomorrow at 7.30 pm", K::suggestion, {12, 17, 19, 30}},
                    ReadingCase{"um 19.30 Uhr", K::suggestion, {12, 16, 19, 30}},
                    ReadingCase{"a las 7.30 de la tarde", K::suggestion, {12, 16, 19, 30}},
                    ReadingCase{"à 19.30", K::suggestion, {12, 16, 19, 30}},
                    ReadingCase{"jam 19.30", K::suggestion, {12, 16, 19, 30}},
                    ReadingCase{"الساعة 7.30 مساء", K::suggestion, {12, 16, 19, 30}},
                    ReadingCase{"um 7.30 Uhr abends", K::suggestion, {12, 16, 19, 30}},
                    ReadingCase{"morgen um 8.15 Uhr", K::needsMeridiem, {12, 17, 8, 15}},
                    // Still being typed, as "at 7:3" is.
                    ReadingCase{"at 7.3", K::plainNote}));

// Minutes said in words after the hour, or written after the hour word.
INSTANTIATE_TEST_SUITE_P(
    MinutesInWords, Reading,
    testing::Values(ReadingCase{"a las 5 y media de la tarde", K::suggestion, {12, 16, 17, 30}},
                    ReadingCase{"a las 5 y cuarto", K::needsMeridiem, {12, 16, 5, 15}},
                    ReadingCase{"a las 6 menos cuarto", K::needsMeridiem, {12, 16, 5, 45}},
                    ReadingCase{"a las 5 y 20 de la tarde", K::suggestion, {12, 16, 17, 20}},
                    ReadingCase{"à 17h et demie", K::suggestion, {12, 16, 17, 30}},
                    ReadingCase{"à 17 heures et quart", K::suggestion, {12, 16, 17, 15}},
                    ReadingCase{"demain à 18h moins le quart", K::suggestion, {12, 17, 17, 45}},
                    ReadingCase{"à 17 heures 30", K::suggestion, {12, 16, 17, 30}},
                    ReadingCase{"um 17 Uhr 30", K::suggestion, {12, 16, 17, 30}},
                    ReadingCase{"jam 5 lewat 15 sore", K::suggestion, {12, 16, 17, 15}},
                    ReadingCase{"jam 6 kurang seperempat sore", K::suggestion, {12, 16, 17, 45}},
                    ReadingCase{"الساعة 5 والنص مساء", K::suggestion, {12, 16, 17, 30}},
                    ReadingCase{"الساعة 5 وربع مساء", K::suggestion, {12, 16, 17, 15}},
                    ReadingCase{"الساعة 6 إلا ربع مساء", K::suggestion, {12, 16, 17, 45}},
                    ReadingCase{"الساعة 5 و10 دقائق مساء", K::suggestion, {12, 16, 17, 10}},
                    ReadingCase{"الساعة 6 إلا 10 دقائق مساء", K::suggestion, {12, 16, 17, 50}},
                    ReadingCase{"下午5点一刻", K::suggestion, {12, 16, 17, 15}},
                    ReadingCase{"下午5点三刻", K::suggestion, {12, 16, 17, 45}},
                    ReadingCase{"下午5点15", K::suggestion, {12, 16, 17, 15}},
                    ReadingCase{"下午5點30分", K::suggestion, {12, 16, 17, 30}},
                    ReadingCase{"午後5時45分", K::suggestion, {12, 16, 17, 45}}));

// A named day wins over a part of the day, in either order.
INSTANTIATE_TEST_SUITE_P(
    NamedDayAndPartOfDay, Reading,
    testing::Values(
        ReadingCase{"afternoon tomorrow", K::needsTime, {12, 17}, "tomorrow afternoon"},
        ReadingCase{"in the morning on friday", K::needsTime, {12, 18}, "friday morning"},
        ReadingCase{"evening of december 24", K::needsTime, {12, 24}, "december 24 evening"},
        ReadingCase{"at 3 in the afternoon tomorrow", K::needsMeridiem, {12, 17, 3}},
        ReadingCase{"por la tarde mañana", K::needsTime, {12, 17}, "tomorrow afternoon"},
        ReadingCase{"mañana en la mañana a las 8", K::needsMeridiem, {12, 17, 8}},
        ReadingCase{"mañana en la tarde", K::needsTime, {12, 17}, "tomorrow afternoon"},
        ReadingCase{"العصر بكرة", K::needsTime, {12, 17}, "tomorrow afternoon"},
        // German writes the two as one word.
        ReadingCase{"am Freitagabend", K::needsTime, {12, 18}, "friday evening"},
        ReadingCase{"Freitagabend um 7", K::needsMeridiem, {12, 18, 7}},
        ReadingCase{"Montagmorgen um 8 Uhr", K::needsMeridiem, {12, 21, 8}},
        ReadingCase{"Freitagnacht um 1 Uhr", K::needsMeridiem, {12, 18, 1}}));

// "In so many days" with a clock time is that clock time on that day; with minutes, hours or a
// unit the grammar has no day for, two times are named.
INSTANTIATE_TEST_SUITE_P(
    RelativeDaysWithClock, Reading,
    testing::Values(ReadingCase{"in 2 days at 5pm", K::suggestion, {12, 18, 17}},
                    ReadingCase{"in two days at 5pm", K::suggestion, {12, 18, 17}},
                    ReadingCase{"in 1 day at 9am", K::suggestion, {12, 17, 9}},
                    ReadingCase{"dans 2 jours à 17h", K::suggestion, {12, 18, 17}},
                    ReadingCase{"en 2 días a las 5 de la tarde", K::suggestion, {12, 18, 17}},
                    ReadingCase{"in 2 Tagen um 17 Uhr", K::suggestion, {12, 18, 17}},
                    ReadingCase{"dalam 2 hari jam 5 sore", K::suggestion, {12, 18, 17}},
                    ReadingCase{"2 hari lagi jam 5 sore", K::suggestion, {12, 18, 17}},
                    ReadingCase{"بعد يومين الساعة ٥ مساءً", K::suggestion, {12, 18, 17}},
                    ReadingCase{"بعد 3 أيام الساعة ٥ مساءً", K::suggestion, {12, 19, 17}},
                    ReadingCase{"3日後の午後5時", K::suggestion, {12, 19, 17}},
                    ReadingCase{"两天后下午5点", K::suggestion, {12, 18, 17}},
                    ReadingCase{"3 days from now at 9am", K::suggestion, {12, 19, 9}},
                    ReadingCase{
                        "dentro de 3 días a las 9 de la mañana", K::suggestion, {12, 19, 9}},
                    ReadingCase{"in 2 hours at 5pm", K::invalidReminderRequest},
                    ReadingCase{"in 1.5 days at 5pm", K::invalidReminderRequest},
                    ReadingCase{"in 2 weeks at 5pm", K::invalidReminderRequest},
                    ReadingCase{"in 3 months at 5pm", K::invalidReminderRequest},
                    ReadingCase{"dans 2 semaines à 17h", K::invalidReminderRequest},
                    ReadingCase{"in 2 Wochen um 17 Uhr", K::invalidReminderRequest},
                    ReadingCase{"2 minggu lagi jam 5 sore", K::invalidReminderRequest},
                    ReadingCase{"بعد أسبوعين الساعة ٥ مساءً", K::invalidReminderRequest},
                    ReadingCase{"2週間後の17時", K::invalidReminderRequest},
                    ReadingCase{"三个星期后下午5点", K::invalidReminderRequest}));

// One-character forms of tomorrow morning and evening.
INSTANTIATE_TEST_SUITE_P(TomorrowContractions, Reading,
                         testing::Values(ReadingCase{"明早8点", K::suggestion, {12, 17, 8}},
                                         ReadingCase{"明晚8点", K::suggestion, {12, 17, 20}},
                                         ReadingCase{"明晨7点", K::suggestion, {12, 17, 7}},
                                         ReadingCase{"明早", K::needsTime, {12, 17}, "tomorrow"},
                                         ReadingCase{"明朝8時", K::needsMeridiem, {12, 17, 8}},
                                         ReadingCase{"明晩7時", K::needsMeridiem, {12, 17, 7}}));

// A date without a year that is over this year is next year's.
INSTANTIATE_TEST_SUITE_P(
    DatesWithoutYear, Reading,
    testing::Values(ReadingCase{"le 3 janvier", K::needsTime, {1, 3, 0, 0, 2027}, "january 3"},
                    ReadingCase{"january 3 at 9am", K::suggestion, {1, 3, 9, 0, 2027}},
                    ReadingCase{
                        "3 de enero a las 9 de la mañana", K::suggestion, {1, 3, 9, 0, 2027}},
                    ReadingCase{"3. Januar um 17 Uhr", K::suggestion, {1, 3, 17, 0, 2027}},
                    ReadingCase{"3 Januari jam 9 pagi", K::suggestion, {1, 3, 9, 0, 2027}},
                    ReadingCase{"3 يناير الساعة ٩ صباحا", K::suggestion, {1, 3, 9, 0, 2027}},
                    ReadingCase{"1月3日の午前9時", K::suggestion, {1, 3, 9, 0, 2027}},
                    ReadingCase{"1月3日上午9点", K::suggestion, {1, 3, 9, 0, 2027}},
                    ReadingCase{"1月3号上午9点", K::suggestion, {1, 3, 9, 0, 2027}},
                    ReadingCase{"12月25號下午5點", K::suggestion, {12, 25, 17}},
                    ReadingCase{"december 20", K::needsTime, {12, 20}, "december 20"},
                    ReadingCase{"december 16 at 9am", K::pastTime},
                    ReadingCase{"january 3 2026", K::pastTime}));

// A day of the month without its month, next to a clock time: the coming one.
INSTANTIATE_TEST_SUITE_P(
    DayOfMonthAlone, Reading,
    testing::Values(ReadingCase{"on the 20th at 5pm", K::suggestion, {12, 20, 17}},
                    ReadingCase{"at 5pm on the 3rd", K::suggestion, {1, 3, 17, 0, 2027}},
                    ReadingCase{"el 20 a las 5 de la tarde", K::suggestion, {12, 20, 17}},
                    ReadingCase{"el día 3 a las 5 de la tarde", K::suggestion, {1, 3, 17, 0, 2027}},
                    ReadingCase{"le 20 à 17h", K::suggestion, {12, 20, 17}},
                    ReadingCase{"am 20. um 17 Uhr", K::suggestion, {12, 20, 17}},
                    ReadingCase{"tanggal 20 jam 5 sore", K::suggestion, {12, 20, 17}},
                    ReadingCase{"يوم 20 الساعة 5 مساء", K::suggestion, {12, 20, 17}},
                    ReadingCase{"20日の17時", K::suggestion, {12, 20, 17}},
                    ReadingCase{"20号下午5点", K::suggestion, {12, 20, 17}},
                    ReadingCase{"3號下午5點", K::suggestion, {1, 3, 17, 0, 2027}},
                    // Today's date with a time that has passed, and days no month has.
                    ReadingCase{"on the 16th at 9am", K::pastTime},
                    ReadingCase{"on the 32nd at 5pm", K::invalidReminderRequest},
                    ReadingCase{"le 0 à 17h", K::invalidReminderRequest},
                    // Numbers that are no day of the month.
                    ReadingCase{"meet on the 3rd floor at 5pm", K::suggestion, {12, 16, 17}},
                    ReadingCase{"坐3号线下午5点", K::suggestion, {12, 16, 17}}));

// A span of hours with a half or with minutes after it is one span, not the hours alone (nor,
// in Chinese and Japanese, the half or the minutes alone, nor a clock time).
INSTANTIATE_TEST_SUITE_P(
    HoursAndMinutesSpan, Reading,
    testing::Values(ReadingCase{"in an hour and a half", K::suggestion, {12, 16, 11, 30}},
                    ReadingCase{"in 2 hours and 15 minutes", K::suggestion, {12, 16, 12, 15}},
                    ReadingCase{"in 1 hour 30 minutes", K::suggestion, {12, 16, 11, 30}},
                    ReadingCase{"en una hora y media", K::suggestion, {12, 16, 11, 30}},
                    ReadingCase{"dentro de 1 hora y 20 minutos", K::suggestion, {12, 16, 11, 20}},
                    ReadingCase{"dans 2 heures et demie", K::suggestion, {12, 16, 12, 30}},
                    ReadingCase{"dans une heure et 15 minutes", K::suggestion, {12, 16, 11, 15}},
                    ReadingCase{"in 2 Stunden und 30 Minuten", K::suggestion, {12, 16, 12, 30}},
                    ReadingCase{"dalam 1 jam 30 menit", K::suggestion, {12, 16, 11, 30}},
                    ReadingCase{"2 setengah jam lagi", K::suggestion, {12, 16, 12, 30}},
                    ReadingCase{"satu setengah jam lagi", K::suggestion, {12, 16, 11, 30}},
                    ReadingCase{"بعد ساعتين ونص", K::suggestion, {12, 16, 12, 30}},
                    ReadingCase{"بعد ساعة و10 دقائق", K::suggestion, {12, 16, 11, 10}},
                    ReadingCase{"1時間半後", K::suggestion, {12, 16, 11, 30}},
                    ReadingCase{"2時間30分後", K::suggestion, {12, 16, 12, 30}},
                    ReadingCase{"一个半小时后", K::suggestion, {12, 16, 11, 30}},
                    ReadingCase{"兩個半小時後", K::suggestion, {12, 16, 12, 30}},
                    ReadingCase{"1小时30分钟后", K::suggestion, {12, 16, 11, 30}},
                    // Days and hours are still two times.
                    ReadingCase{"in 2 days and 3 hours", K::invalidReminderRequest}));

// Names typed without accents or hamza, and the Arabic month names of the Levant and Iraq.
INSTANTIATE_TEST_SUITE_P(
    PlainSpellings, Reading,
    testing::Values(ReadingCase{"manana a las 5 de la tarde", K::suggestion, {12, 17, 17}},
                    ReadingCase{"pasado manana a las 5 de la tarde", K::suggestion, {12, 18, 17}},
                    ReadingCase{"el sabado a las 5 de la tarde", K::suggestion, {12, 19, 17}},
                    ReadingCase{"3 setiembre a las 17:00", K::suggestion, {9, 3, 17, 0, 2027}},
                    ReadingCase{"le 3 fevrier à 17h", K::suggestion, {2, 3, 17, 0, 2027}},
                    ReadingCase{"le 25 decembre à 17h", K::suggestion, {12, 25, 17}},
                    ReadingCase{"apres-demain à 17h", K::suggestion, {12, 18, 17}},
                    ReadingCase{"3. Maerz um 17 Uhr", K::suggestion, {3, 3, 17, 0, 2027}},
                    ReadingCase{"uebermorgen um 17 Uhr", K::suggestion, {12, 18, 17}},
                    ReadingCase{"jum'at jam 5 sore", K::suggestion, {12, 18, 17}},
                    ReadingCase{"بكرا الساعة 5 مساء", K::suggestion, {12, 17, 17}},
                    ReadingCase{"الاحد الساعة 9 صباحا", K::suggestion, {12, 20, 9}},
                    ReadingCase{"3 ابريل الساعة 9 صباحا", K::suggestion, {4, 3, 9, 0, 2027}},
                    ReadingCase{"3 شباط الساعة 9 صباحا", K::suggestion, {2, 3, 9, 0, 2027}},
                    ReadingCase{"25 كانون الأول الساعة 9 صباحا", K::suggestion, {12, 25, 9}},
                    ReadingCase{
                        "3 تشرين الثاني الساعة 9 صباحا", K::suggestion, {11, 3, 9, 0, 2027}}));

// Dates written in digits, next to a clock time; alone they stay a plain note.
INSTANTIATE_TEST_SUITE_P(
    DatesInDigits, Reading,
    testing::Values(ReadingCase{"12/25 at 5pm", K::suggestion, {12, 25, 17}},
                    ReadingCase{"25/12 à 17h", K::suggestion, {12, 25, 17}},
                    ReadingCase{"25.12. um 17 Uhr", K::suggestion, {12, 25, 17}},
                    ReadingCase{"25.12.2026 um 17 Uhr", K::suggestion, {12, 25, 17}},
                    ReadingCase{"2026-12-25 at 5pm", K::suggestion, {12, 25, 17}},
                    ReadingCase{"2027/1/3 17時", K::suggestion, {1, 3, 17, 0, 2027}},
                    ReadingCase{"1/3 at 9am", K::suggestion, {1, 3, 9, 0, 2027}},
                    ReadingCase{"2026-12-25", K::plainNote},
                    ReadingCase{"check 3/4 of the list", K::plainNote},
                    // A dotted clock time, not a date.
                    ReadingCase{"um 7.12.", K::needsMeridiem, {12, 16, 7, 12}}));

// Short weekday names, and a short "tomorrow".
INSTANTIATE_TEST_SUITE_P(
    ShortDayNames, Reading,
    testing::Values(ReadingCase{"fri at 5pm", K::suggestion, {12, 18, 17}},
                    ReadingCase{"thu at 5pm", K::suggestion, {12, 17, 17}},
                    ReadingCase{"tues at 5pm", K::suggestion, {12, 22, 17}},
                    ReadingCase{"tmrw at 5pm", K::suggestion, {12, 17, 17}},
                    ReadingCase{"周五下午5点", K::suggestion, {12, 18, 17}},
                    ReadingCase{"週五下午5點", K::suggestion, {12, 18, 17}},
                    ReadingCase{"礼拜五下午5点", K::suggestion, {12, 18, 17}},
                    ReadingCase{"星期天上午10点", K::suggestion, {12, 20, 10}},
                    ReadingCase{"周日上午10点", K::suggestion, {12, 20, 10}},
                    ReadingCase{"金曜の17時", K::suggestion, {12, 18, 17}},
                    ReadingCase{"日曜の10時", K::needsMeridiem, {12, 20, 10}},
                    ReadingCase{"minggu jam 10 pagi", K::suggestion, {12, 20, 10}},
                    // Five days a week, and last week's Friday, are no coming Friday.
                    ReadingCase{"一周五天", K::plainNote}, ReadingCase{"上周五", K::plainNote}));

// Numbers that are no clock time: a range, a number followed by a unit or a counter, an amount
// a value changes by, an ordinal. Typed 10:00 on Wednesday.
INSTANTIATE_TEST_SUITE_P(
    NumbersThatAreNoClockTime, Reading,
    testing::Values(ReadingCase{"lire les pages 12 à 20 du chapitre 3", K::plainNote},
                    ReadingCase{"acheter 2 à 3 kilos de pommes", K::plainNote},
                    ReadingCase{"baisser le prix à 5 euros", K::plainNote},
                    ReadingCase{"Preis um 5 Prozent erhöhen", K::plainNote},
                    ReadingCase{"Preis um 5 % erhöhen", K::plainNote},
                    ReadingCase{"Umsatz um 3 steigern", K::plainNote},
                    ReadingCase{"Kosten um 10 senken", K::plainNote},
                    ReadingCase{"记住第3点", K::plainNote},
                    ReadingCase{"第3點要記得", K::plainNote},
                    // Clock times beside them keep their reading.
                    ReadingCase{"réunion de 9h à 17h", K::suggestion, {12, 16, 17}},
                    ReadingCase{"appeler à 17h", K::suggestion, {12, 16, 17}},
                    ReadingCase{"Treffen um 3", K::needsMeridiem, {12, 16, 3}},
                    ReadingCase{"Treffen um 15 Uhr", K::suggestion, {12, 16, 15}},
                    ReadingCase{"下午3点开会", K::suggestion, {12, 16, 15}}));

// Spans of hours written with a measure word, as Chinese commonly writes them.
INSTANTIATE_TEST_SUITE_P(ChineseMeasureWords, Reading,
                         testing::Values(ReadingCase{"两个小时后", K::suggestion, {12, 16, 12}},
                                         ReadingCase{"2个小时后", K::suggestion, {12, 16, 12}},
                                         ReadingCase{"一個小時後", K::suggestion, {12, 16, 11}},
                                         ReadingCase{"两个钟头后", K::suggestion, {12, 16, 12}},
                                         ReadingCase{"一個鐘頭後", K::suggestion, {12, 16, 11}},
                                         ReadingCase{"一小时后", K::suggestion, {12, 16, 11}}));

// Slashed dates whose numbers leave the order open follow the locale.
TEST(Reading, slashedDatesFollowTheLocale)
{
    // Neither number is above 12, so 3 January and 1 March are both possible. Both dates are over
    // by 16 December 2026, so the year is 2027 either way, and only the day and month tell the two
    // readings apart.
    const QString text = QStringLiteral("1/3 at 9am");
    // The starting point, with the same calendar as the tables: the first number is the month,
    // which gives 3 January.
    EXPECT_EQ(LanguageEngine::analyze(text, readingNow, calendarIn(readingZone)).result,
              (R{R::Suggestion{text, local(readingZone, 2027, 1, 3, 9)}}));
    // The zone is the same as above, and so is the current time passed with it, so the different
    // date below comes from the calendar's other settings and not from a shifted clock.
    const ReminderCalendar german{readingZone, "de_DE", 2};
    // Now the day comes first, and the same text means 1 March 2027. The hour stays 9, and the
    // text is still handed back as typed, with its slash.
    EXPECT_EQ(LanguageEngine::analyze(text, readingNow, german).result,
              (R{R::Suggestion{text, local(readingZone, 2027, 3, 1, 9)}}));
}

} // namespace
