/*
 * Checks that very long notes are read to their end in the nine sample languages. The same
 * generated text goes first through LanguageEngine::analyze, which has to find the time, and then
 * through LeaveItThere::parse, which has to find the place. Both run against one fixed moment and
 * one small list of installed apps. Two further tests put long notes before a place phrase alone
 * and demand the note back unchanged.
 */
#include "LanguageTestSupport.h"
#include "LongComposerTexts.h"
#include "Pinwell/language-engine/LanguageEngine.h"
#include "Pinwell/language-engine/LeaveItThere.h"

#include <gtest/gtest.h>

using namespace pinwell;
using pinwell::test::calendarIn;
using pinwell::test::local;
using Parsed = LeaveItThere::Parsed;
using R = NaturalLanguageReminderResult;

namespace {

const char* longTextZone = "America/New_York";
const QDateTime longTextNow = local(longTextZone, 2026, 12, 16, 10);
const QList<LeaveItThereApp> longTextApps{{"Figma", "com.figma.Desktop"},
                                          {"Slack", "com.tinyspeck.slack"}};

class LongText : public testing::TestWithParam<test::LongComposerSample> {};

// Ten thousand characters of notes with the place and the time at the far end (at the start in
// Japanese): both are read, as in a short text.
TEST_P(LongText, isReadInFull)
{
    // The builder adds filler until filler and clause reach 10,000 UTF-16 units, so the size check
    // below holds for each language.
    const QString text = test::longComposerText(GetParam());
    ASSERT_GE(text.size(), 10000);
    EXPECT_EQ(LanguageEngine::analyze(text, longTextNow, calendarIn(longTextZone)).result,
              (R{R::Suggestion{text, local(longTextZone, 2026, 12, 17, 17)}}));

    const Parsed parsed = LeaveItThere::parse(text, longTextApps);
    const auto* found = std::get_if<Parsed::Found>(&parsed.value);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(text.mid(found->name.location, found->name.length),
              QString::fromUtf8(GetParam().place));
    // The clause is far shorter than 1,000 units, so a note above 9,000 shows that the filler was
    // kept.
    EXPECT_GT(found->note.size(), 9000);
    EXPECT_TRUE(LeaveItThere::matchesSentencePattern(text));
}

INSTANTIATE_TEST_SUITE_P(NineLanguages, LongText, testing::ValuesIn(test::longComposerSamples),
                         [](const auto& info) { return std::string(info.param.language); });

TEST(LongText, repeatedCharactersBeforeAChinesePlace)
{
    for (const QChar c : {QChar(u'看'), QChar(u'我'), QChar(u'上')}) {
        // The full-width comma that joins the note to the place phrase must not end up in the
        // note.
        const QString note(200, c);
        const QString text = note + QStringLiteral("，打开Figma时");
        const Parsed parsed = LeaveItThere::parse(text, longTextApps);
        const auto* found = std::get_if<Parsed::Found>(&parsed.value);
        ASSERT_NE(found, nullptr) << int(c.unicode());
        EXPECT_EQ(text.mid(found->name.location, found->name.length), QStringLiteral("Figma"));
        EXPECT_EQ(found->note, note);
    }
}

// The note before a place may be long; the place itself is named near the end.
TEST(LongText, noteFirstSentencesAfterALongNote)
{
    // 3,000 times "note " is 15,000 characters; trimming the last space leaves 14,999, so that
    // note and tail join with a single space.
    const QString note = QString(3000, u'x').replace(u'x', QStringLiteral("note ")).trimmed();
    for (const QString& tail :
         {QStringLiteral(" when I open Slack"), QStringLiteral(", wenn ich Slack öffne")}) {
        const Parsed parsed = LeaveItThere::parse(note + tail, longTextApps);
        const auto* found = std::get_if<Parsed::Found>(&parsed.value);
        ASSERT_NE(found, nullptr) << tail.toStdString();
        EXPECT_EQ(
            found->target,
            (LeaveItThereTarget{LeaveItThereTarget::Application{"Slack", "com.tinyspeck.slack"}}));
        EXPECT_EQ(found->note, note);
    }
}

} // namespace
