/*
 * Checks what LanguageEngine::analyze makes of a sentence at one fixed moment, a Wednesday morning
 * in Berlin. One table pins the kind of result and the temporal intent, another pins exact
 * instants across languages, and the remaining tests cover repeatability and malformed input. The
 * tests go through the local analyze(), which supplies the same clock and calendar to every call,
 * so expected dates can be written as constants.
 */
#include "LanguageTestSupport.h"
#include "Pinwell/language-engine/LanguageEngine.h"

#include <gtest/gtest.h>

using namespace pinwell;
using pinwell::test::calendarIn;
using pinwell::test::local;
using R = NaturalLanguageReminderResult;
using Kind = R::Kind;

namespace {

const char* zone = "Europe/Berlin";
QDateTime now()
{
    return local(zone, 2025, 1, 15, 10, 0); // a Wednesday
}

LanguageEngine::Analysis analyze(const QString& text)
{
    return LanguageEngine::analyze(text, now(), calendarIn(zone));
}

// The two expectations are separate because a plain note can still carry temporal intent: "in 2
// weeks" is a plainNote with temporal set to true.
struct Case {
    const char* text;
    Kind kind;
    bool temporal;
};

// gtest finds this overload through the argument's type and shows the sentence when a case fails.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.text;
}

class AnalysisTable : public testing::TestWithParam<Case> {};

TEST_P(AnalysisTable, readsKindAndIntent)
{
    const Case& c = GetParam();
    const auto analysis = analyze(QString::fromUtf8(c.text));
    EXPECT_EQ(analysis.result.kind(), c.kind);
    EXPECT_EQ(analysis.hasTemporalIntent, c.temporal);
    EXPECT_EQ(analysis.original, QString::fromUtf8(c.text));
}

// Vague times such as "next week" or "later" are expected as invalid requests, and a bare
// "tomorrow" as a day that still needs a time, while "3天后" (in three days) is already a complete
// suggestion.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, AnalysisTable,
    testing::Values(Case{"Call mom next week", Kind::invalidReminderRequest, true},
                    Case{"来週電話", Kind::invalidReminderRequest, true},
                    Case{"下星期", Kind::invalidReminderRequest, true},
                    Case{"pekan depan", Kind::invalidReminderRequest, true},
                    Case{"قبل رمضان", Kind::invalidReminderRequest, true},
                    Case{"nächste Woche anrufen", Kind::invalidReminderRequest, true},
                    Case{"la semaine prochaine", Kind::invalidReminderRequest, true},
                    Case{"la próxima semana", Kind::invalidReminderRequest, true},
                    Case{"herinner me morgen", Kind::invalidReminderRequest, true},
                    Case{"paalalahanan mo ako bukas", Kind::invalidReminderRequest, true},
                    Case{"remind me later", Kind::invalidReminderRequest, true},
                    Case{"ذكرني بعدين", Kind::invalidReminderRequest, true},
                    Case{"rappelle-moi plus tard", Kind::invalidReminderRequest, true},
                    Case{"ingatkan aku nanti", Kind::invalidReminderRequest, true},
                    Case{"buy milk", Kind::plainNote, false},
                    Case{"remind me about the report", Kind::plainNote, false},
                    Case{"in 2 weeks", Kind::plainNote, true},
                    Case{"tomorrow", Kind::needsTime, true}, Case{"3天后", Kind::suggestion, true},
                    Case{"", Kind::plainNote, false}));

TEST(Analysis, nextWeekWeekdayIsNotRefused)
{
    const auto analysis = analyze(QStringLiteral("来週の月曜日に電話"));
    // The day words are replaced by English ones and the rest of the sentence stays as typed; the
    // blanks around the replacement are part of the expected value.
    EXPECT_EQ(analysis.projection, QStringLiteral(" next monday に電話"));
    // Seen from Wednesday 15 January, Monday of the following week is the 20th. The day is given
    // as its midnight in the zone, since no hour was named.
    EXPECT_EQ(analysis.result, (R{R::NeedsTime{local(zone, 2025, 1, 20), "next monday"}}));
    EXPECT_TRUE(analysis.hasTemporalIntent);
    EXPECT_EQ(analyze(QStringLiteral("下周三")).result.kind(), Kind::needsTime);
}

TEST(Analysis, halfAnHourIsThirtyMinutes)
{
    const auto analysis = analyze(QStringLiteral("in half an hour"));
    EXPECT_EQ(analysis.result, (R{R::Suggestion{"in half an hour", now().addSecs(1800)}}));
    EXPECT_TRUE(analysis.hasTemporalIntent);
}

// One reminder example per language, read through to a definite time.
TEST(Analysis, readsEveryLanguage)
{
    // Minutes default to 0, so this is 17:00 in Berlin, or 16:00 UTC.
    const QDateTime tomorrow5pm = local(zone, 2025, 1, 16, 17);
    const struct {
        const char* text;
        QDateTime date;
    } cases[] = {
        {"Remind me tomorrow at 5pm", tomorrow5pm},
        {"demain à 17h", tomorrow5pm},
        {"mañana a las 5 de la tarde", tomorrow5pm},
        {"morgen um 17:00", tomorrow5pm},
        {"besok jam 5 sore", tomorrow5pm},
        {"غدا الساعة ٥ مساءً", tomorrow5pm},
        {"明日の午後5時", tomorrow5pm},
        {"明天下午5点", tomorrow5pm},
        {"明天下午5點", tomorrow5pm},
        {"Rappelle-moi dans 2 heures", now().addSecs(7200)},
        {"in einer halben Stunde", now().addSecs(1800)},
        {"بعد ساعتين", now().addSecs(7200)},
        {"2小时后", now().addSecs(7200)},
        {"3時間後", now().addSecs(3 * 3600)},
        {"dalam 10 menit", now().addSecs(600)},
        {"en 5 minutos", now().addSecs(300)},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // The expected note is the whole sentence, "Remind me" included, although it names no task
        // besides the time.
        EXPECT_EQ(analyze(text).result, (R{R::Suggestion{text, c.date}})) << c.text;
    }
}

TEST(Analysis, isRepeatable)
{
    // Two calls with equal input must agree, which would catch state carried over from one call to
    // the next.
    for (const char* text : {"tomorrow at 5pm", "明日の午後3時", "when I open Figma"})
        EXPECT_EQ(analyze(QString::fromUtf8(text)), analyze(QString::fromUtf8(text)));
}

// Hostile or odd input gives ordinary answers and never crashes.
TEST(Analysis, oddInput)
{
    EXPECT_EQ(analyze(QString()).result.kind(), Kind::plainNote);
    EXPECT_EQ(analyze(QString(10000, u'a')).result.kind(), Kind::plainNote);
    QString mixed;
    // One round is 18 UTF-16 units, so the text reaches 9000 units while naming tomorrow in three
    // languages.
    for (int i = 0; i < 500; ++i)
        mixed += QStringLiteral("明日 demain بكرة 😀 ");
    EXPECT_EQ(analyze(mixed).result.kind(), Kind::invalidReminderRequest); // competing days
    EXPECT_EQ(analyze(QStringLiteral("😀😀😀👨‍👩‍👧")).result.kind(),
              Kind::plainNote);
    // U+0301 is a combining accent, here fifty times without a base letter.
    EXPECT_EQ(analyze(QString(50, QChar(0x0301))).result.kind(), Kind::plainNote);
    // The Arabic-Indic digits read as 99:99, which no clock shows.
    EXPECT_EQ(analyze(QStringLiteral("at ٩٩:٩٩")).result.kind(), Kind::invalidReminderRequest);
    // The number has more digits than a 64-bit integer can hold, so it must be refused rather than
    // wrap round to some date.
    EXPECT_EQ(analyze(QStringLiteral("in 99999999999999999999999 minutes")).result.kind(),
              Kind::invalidReminderRequest);
    // A high surrogate without its partner is invalid UTF-16, yet the time after it must still be
    // noticed.
    EXPECT_EQ(analyze(QStringLiteral("\xD800 lone surrogate at 5pm")).hasTemporalIntent, true);
}

} // namespace
