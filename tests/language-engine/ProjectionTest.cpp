#include "Pinwell/language-engine/LanguageEngine.h"

#include <gtest/gtest.h>

using pinwell::LanguageEngine;

namespace {

struct Case {
    const char* text;
    const char* projection;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.text;
}

class ProjectionTable : public testing::TestWithParam<Case> {};

TEST_P(ProjectionTable, projectsExactly)
{
    const Case& c = GetParam();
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
        Case{"Rappelle-moi dans 2 heures", "rappelle-moi  in 2 hours "},
        Case{"dans une heure", " in 1 hours "}, Case{"à 14h30", " at 14:30 "},
        Case{"demain à 9h", " tomorrow   at 9:00 "},
        Case{"dans une demi-heure", "  in 30 minutes  "},
        // German
        Case{"um 9 Uhr", "  at 9 "}, Case{"12. März", " march 12 "},
        Case{"in einer Stunde", " in 1 hour "}, Case{"morgen früh", " tomorrow morning "},
        // Spanish
        Case{"5 de marzo de 2026", " march 5 2026 "},
        Case{"mañana a las 5 de la tarde", " tomorrow   at 5  pm "},
        Case{"en media hora", "  in 30 minutes  "},
        // Japanese
        Case{"明日の午後3時", " tomorrow の at 3 pm "}, Case{"来週の金曜日", " next friday "},
        Case{"2026年3月5日", " march 5 2026 "}, Case{"13月5日", " january 99 "},
        Case{"三時半", "  at 3:30    "},
        // Chinese
        Case{"下周三", " next wednesday "}, Case{"两小时后", " in 2 hours "},
        Case{"十五分钟后", "  in 15 minutes  "}, Case{"下午3:15", " at 3:15 pm "},
        // Indonesian
        Case{"jam 7 malam", " at 7 pm "}, Case{"jam 12 malam", " at 12 am "},
        Case{"jam 11 siang", " at 11 am "}, Case{"dalam 10 menit", "  in 10 minutes  "},
        Case{"besok pagi", " tomorrow morning "},
        // Arabic
        Case{"الساعة ٣ مساءً", " at 3 pm "}, Case{"بعد ساعتين", " in 2 hours "},
        Case{"بعد 5 دقائق", "  in 5 minutes  "}, Case{"بكرة 7:30", " tomorrow   at 7:30 "},
        // English and number words everywhere
        Case{"Buy Milk", "buy milk"}, Case{"six", "6"}, Case{"lima", "5"},
        Case{"einer forum", "einer forum"}, Case{"5 april", " april 5 "},
        Case{"3 september", " september 3 "}, Case{"en mars", "en mars"},
        Case{"in half an hour", "  in 30 minutes  "}));

// Mended rules: "um ", "à " and "a las " are clock words only as whole words, and "sept" before a
// day number is September.
INSTANTIATE_TEST_SUITE_P(
    WholeWords, ProjectionTable,
    testing::Values(Case{"check the forum 5 times", "check the forum 5 times"},
                    Case{"para las 5", "para las 5"}, Case{"voilà 3 pommes", "voilà 3 pommes"},
                    Case{"sept 5", "september 5"}, Case{"Sept. 12 review", "september 12 review"},
                    Case{"sept minutes", "7 minutes"}, Case{"dans sept jours", " in 7 days "},
                    Case{"dix-sept 5", "17 5"}, Case{"vingt-sept 3 fois", "20-7 3 fois"}));

TEST(Projection, isPureAndKeepsUnknownCharacters)
{
    const QString text = QStringLiteral("Ünïcödé 😀 text");
    EXPECT_EQ(LanguageEngine::project(text), LanguageEngine::project(text));
    EXPECT_EQ(LanguageEngine::project(text), QStringLiteral("ünïcödé 😀 text"));
}

} // namespace
