/*
 * Checks the projection, the step that rewrites a text in any of the supported languages into
 * lower-case English time phrases. Each table row pairs an input with its exact output, and one
 * parameterised test compares them. Spaces count: a rewritten phrase brings its own padding, so a
 * row fixes the order of the passes as well as the words. A last test covers repeatability and
 * characters that no rule touches.
 */
#include "Pinwell/language-engine/LanguageEngine.h"

#include <gtest/gtest.h>

using pinwell::LanguageEngine;

namespace {

struct ProjectionCase {
    const char* text;
    // Padding adds up. In "demain à 9h" both phrases get a space on each side and the typed space
    // stays between them, which makes three: " tomorrow   at 9:00 ". A day that can't exist is
    // kept recognisably wrong: 13月5日 becomes " january 99 ", not a real date.
    const char* projection;
};

// gtest finds this through the argument's namespace and shows the phrase for a failed row, not the
// bytes of two pointers.
void PrintTo(const ProjectionCase& c, std::ostream* os)
{
    *os << c.text;
}

class ProjectionTable : public testing::TestWithParam<ProjectionCase> {};

// The language isn't passed in, so words shared between languages are settled by their neighbours:
// "sept 5" is September, "sept minutes" is seven, and "en mars" without a day number stays as
// typed.
TEST_P(ProjectionTable, projectsExactly)
{
    const ProjectionCase& c = GetParam();
    // Both sides are compared as UTF-8 bytes, so a missing or extra space fails the row.
    EXPECT_EQ(LanguageEngine::project(QString::fromUtf8(c.text)).toStdString(),
              std::string(c.projection));
}

// The worked examples, one or more per language, with their exact spacing. A relative phrase
// rewritten early ("in half an hour", "dalam 10 menit") is read again by the European relative
// pass, which pads it once more.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ProjectionTable,
    testing::Values(
        // French
        ProjectionCase{"Rappelle-moi dans 2 heures", "rappelle-moi  in 2 hours "},
        ProjectionCase{"dans une heure", " in 1 hours "}, ProjectionCase{"à 14h30", " at 14:30 "},
        ProjectionCase{"demain à 9h", " tomorrow   at 9:00 "},
        ProjectionCase{"dans une demi-heure", "  in 30 minutes  "},
        // German
        ProjectionCase{"um 9 Uhr", "  at 9 "}, ProjectionCase{"12. März", " march 12 "},
        ProjectionCase{"in einer Stunde", " in 1 hour "},
        ProjectionCase{"morgen früh", " tomorrow morning "},
        // Spanish
        ProjectionCase{"5 de marzo de 2026", " march 5 2026 "},
        ProjectionCase{"mañana a las 5 de la tarde", " tomorrow   at 5  pm "},
        ProjectionCase{"en media hora", "  in 30 minutes  "},
        // Japanese
        ProjectionCase{"明日の午後3時", " tomorrow の at 3 pm "},
        ProjectionCase{"来週の金曜日", " next friday "},
        ProjectionCase{"2026年3月5日", " march 5 2026 "}, ProjectionCase{"13月5日", " january 99 "},
        ProjectionCase{"三時半", "  at 3:30    "},
        // Chinese
        ProjectionCase{"下周三", " next wednesday "}, ProjectionCase{"两小时后", " in 2 hours "},
        ProjectionCase{"十五分钟后", "  in 15 minutes  "},
        ProjectionCase{"下午3:15", " at 3:15 pm "},
        // Indonesian
        ProjectionCase{"jam 7 malam", " at 7 pm "}, ProjectionCase{"jam 12 malam", " at 12 am "},
        ProjectionCase{"jam 11 siang", " at 11 am "},
        ProjectionCase{"dalam 10 menit", "  in 10 minutes  "},
        ProjectionCase{"besok pagi", " tomorrow morning "},
        // Arabic
        ProjectionCase{"الساعة ٣ مساءً", " at 3 pm "}, ProjectionCase{"بعد ساعتين", " in 2 hours "},
        ProjectionCase{"بعد 5 دقائق", "  in 5 minutes  "},
        ProjectionCase{"بكرة 7:30", " tomorrow   at 7:30 "},
        // English and number words everywhere
        ProjectionCase{"Buy Milk", "buy milk"}, ProjectionCase{"six", "6"},
        ProjectionCase{"lima", "5"}, ProjectionCase{"einer forum", "einer forum"},
        ProjectionCase{"5 april", " april 5 "}, ProjectionCase{"3 september", " september 3 "},
        ProjectionCase{"en mars", "en mars"},
        ProjectionCase{"in half an hour", "  in 30 minutes  "}));

// Mended rules: "um ", "à " and "a las " are clock words only as whole words, and "sept" before a
// day number is September.
INSTANTIATE_TEST_SUITE_P(WholeWords, ProjectionTable,
                         testing::Values(ProjectionCase{"check the forum 5 times",
                                                        "check the forum 5 times"},
                                         ProjectionCase{"para las 5", "para las 5"},
                                         ProjectionCase{"voilà 3 pommes", "voilà 3 pommes"},
                                         ProjectionCase{"sept 5", "september 5"},
                                         ProjectionCase{"Sept. 12 review", "september 12 review"},
                                         ProjectionCase{"sept minutes", "7 minutes"},
                                         ProjectionCase{"dans sept jours", " in 7 days "},
                                         ProjectionCase{"dix-sept 5", "17 5"},
                                         ProjectionCase{"vingt-sept 3 fois", "20-7 3 fois"}));

TEST(Projection, isPureAndKeepsUnknownCharacters)
{
    const QString text = QStringLiteral("Ünïcödé 😀 text");
    // Two calls on the same text must agree, which a pass that keeps state between calls could
    // break.
    EXPECT_EQ(LanguageEngine::project(text), LanguageEngine::project(text));
    // Only the capital Ü changes. The accents and the emoji's surrogate pair come through whole.
    EXPECT_EQ(LanguageEngine::project(text), QStringLiteral("ünïcödé 😀 text"));
}

} // namespace
