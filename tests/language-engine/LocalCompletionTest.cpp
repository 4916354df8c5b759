/*
 * Pins a completion that learns from submitted texts. recordUse() takes an encoded history and
 * returns the updated one, decodeHistory() opens it as entries, and suggestion() gives the
 * remainder of a remembered text that begins with what was typed. The history is passed in and
 * handed back on each call, with std::nullopt for none yet, so the tests carry it from step to
 * step. The table at the end checks DateDetector, which tells whether a text names a date.
 */
#include "Pinwell/language-engine/LocalCompletion.h"
#include "Pinwell/language-engine/DateDetector.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using pinwell::DateDetector;
using pinwell::LocalCompletion;
using History = std::optional<QByteArray>;

namespace {

// The minute must stay below 60, since QTime(10, 60) is invalid.
QDateTime at(int minute)
{
    return QDateTime(QDate(2025, 1, 15), QTime(10, minute), Qt::UTC);
}

// Repeated uses are one minute apart, starting at the given minute, so a later submission also has
// a later time of last use.
History submit(const QString& text, History history, int times, int minute = 0)
{
    for (int i = 0; i < times; ++i)
        history = LocalCompletion::recordUse(text, history, at(minute + i));
    return history;
}

TEST(LocalCompletion, suggestsAfterTheSecondSubmission)
{
    const QString text = QStringLiteral("Review the pull request comments");
    History history = submit(text, std::nullopt, 1);
    // One use is not enough for a suggestion; the second one below makes the difference.
    EXPECT_EQ(LocalCompletion::suggestion("review", history), std::nullopt);
    history = submit(text, history, 1, 5);
    // The suggestion is the text to append to what was typed, so it keeps its leading blank.
    // Letter case is ignored in matching.
    EXPECT_EQ(LocalCompletion::suggestion("review", history),
              QStringLiteral(" the pull request comments"));
    EXPECT_EQ(LocalCompletion::suggestion("REVIEW", history),
              QStringLiteral(" the pull request comments"));
    EXPECT_EQ(LocalCompletion::suggestion("rev", history), std::nullopt); // 3 characters
    EXPECT_EQ(LocalCompletion::suggestion(text, history), std::nullopt);  // nothing left
    EXPECT_EQ(LocalCompletion::suggestion("review\nthe", history), std::nullopt);
}

TEST(LocalCompletion, tiesGiveNoSuggestion)
{
    // Both texts begin with "Review the" and reach two uses. The more recent one does not win by
    // its date; only the third use breaks the tie.
    History history = submit("Review the budget draft", std::nullopt, 2, 0);
    history = submit("Review the pull request", history, 2, 10);
    EXPECT_EQ(LocalCompletion::suggestion("Review the", history), std::nullopt);
    history = submit("Review the pull request", history, 1, 20);
    EXPECT_EQ(LocalCompletion::suggestion("Review the", history), QStringLiteral(" pull request"));
}

TEST(LocalCompletion, shortCJKPrefixes)
{
    // Two characters are enough here, while three Latin letters ("rev") are too few, as a Chinese
    // character carries about as much as a word.
    const History history = submit(QStringLiteral("资料整理完成"), std::nullopt, 2);
    EXPECT_EQ(LocalCompletion::suggestion(QStringLiteral("资料"), history),
              QStringLiteral("整理完成"));
}

TEST(LocalCompletion, rememberedTextsAreSingleLineSentencesWithoutTime)
{
    EXPECT_TRUE(LocalCompletion::isEligible("Check the release notes"));
    EXPECT_TRUE(LocalCompletion::isEligible(QStringLiteral("資料を確認する")));
    // Besides dates and times in several languages, the list holds a text that is too short, outer
    // blanks, a line break and a text without letters.
    for (const char* text : {"Call Anna tomorrow at 5", "Meeting on 12 March", "Short",
                             " leading blank", "trailing blank ", "two\nlines", "😀😀😀😀😀😀😀😀",
                             "Ship it on 2025-03-12", "Réunion lundi à 10h", "Llamar el 5 de marzo",
                             "Termin am 12.3. absagen", "会议3月5日开始", "بعد ساعتين اتصل"}) {
        EXPECT_FALSE(LocalCompletion::isEligible(QString::fromUtf8(text))) << text;
    }
    // Length is limited at both ends: 401 letters are too many and "中文" is too little, though the
    // seven characters of "資料を確認する" pass. Combining accents alone do not count as a sentence.
    EXPECT_FALSE(LocalCompletion::isEligible(QString(401, u'a')));
    EXPECT_FALSE(LocalCompletion::isEligible(QString(12, QChar(0x0301))));
    EXPECT_FALSE(LocalCompletion::isEligible(QStringLiteral("中文")));

    const History history = submit("Call Anna tomorrow at 5", std::nullopt, 3);
    EXPECT_EQ(history, std::nullopt); // nothing was remembered, the absent history stays absent
}

TEST(LocalCompletion, historyIsBoundedAndOrderedByLastUse)
{
    History history;
    // Seconds are used for the spacing because 101 whole minutes would not fit into at(). The
    // 101st text pushes out the least recently used, number 0, which leaves 100 down to 1 with the
    // newest first.
    for (int i = 0; i < 101; ++i)
        history = LocalCompletion::recordUse(QString("Distinct task number %1").arg(i), history,
                                             at(0).addSecs(i));
    const auto entries = LocalCompletion::decodeHistory(history);
    ASSERT_EQ(entries.size(), 100);
    EXPECT_EQ(entries.first().text, QStringLiteral("Distinct task number 100"));
    EXPECT_EQ(entries.last().text, QStringLiteral("Distinct task number 1"));
}

TEST(LocalCompletion, countsStopAtTenThousand)
{
    // The entry starts at the ceiling: another use leaves the count at 10000 but still moves the
    // time of last use.
    const LocalCompletion::Entry full{"Water the office plants", 10000, at(0)};
    const History history = LocalCompletion::encodeHistory({full});
    const auto entries =
        LocalCompletion::decodeHistory(LocalCompletion::recordUse(full.text, history, at(30)));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].uses, 10000);
    EXPECT_EQ(entries[0].lastUsed, at(30));
}

TEST(LocalCompletion, composedAndDecomposedAccentsAreOneEntry)
{
    const QString composed = QStringLiteral("Préparer le café");
    // Form D splits é into e and a combining accent, so the two strings differ in length and
    // content though they look the same.
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    ASSERT_NE(composed, decomposed);
    History history = submit(composed, std::nullopt, 1);
    history = submit(decomposed, history, 1, 1);
    const auto entries = LocalCompletion::decodeHistory(history);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].uses, 2);
    EXPECT_EQ(entries[0].text, composed); // the first stored form is kept
    // The typed prefix matches regardless of case even for accented letters.
    EXPECT_EQ(LocalCompletion::suggestion(QStringLiteral("PRÉPARER"), history),
              QStringLiteral(" le café"));
}

TEST(LocalCompletion, blobFormat)
{
    const LocalCompletion::Entry entry{"Water the office plants", 3,
                                       QDateTime(QDate(2001, 1, 1), QTime(0, 1, 30, 500), Qt::UTC)};
    const QJsonArray array =
        QJsonDocument::fromJson(*LocalCompletion::encodeHistory({entry})).array();
    ASSERT_EQ(array.size(), 1);
    EXPECT_EQ(array[0].toObject().value("text").toString(), entry.text);
    EXPECT_EQ(array[0].toObject().value("uses").toInteger(), 3);
    EXPECT_DOUBLE_EQ(array[0].toObject().value("lastUsed").toDouble(), 90.5);
    EXPECT_EQ(LocalCompletion::decodeHistory(LocalCompletion::encodeHistory({entry})),
              QList<LocalCompletion::Entry>{entry});
}

TEST(LocalCompletion, undecodableHistoryIsEmpty)
{
    // In order: no data, an object instead of an array, broken JSON, a number as text, a
    // fractional count and a missing time.
    for (const char* blob :
         {"", "{}", "not json", "[{\"text\":1,\"uses\":1,\"lastUsed\":0}]",
          "[{\"text\":\"a\",\"uses\":1.5,\"lastUsed\":0}]", "[{\"text\":\"a\",\"uses\":1}]"}) {
        EXPECT_TRUE(LocalCompletion::decodeHistory(QByteArray(blob)).isEmpty()) << blob;
    }
    // The next submission writes a fresh history holding only the new text.
    const auto entries = LocalCompletion::decodeHistory(
        LocalCompletion::recordUse("Water the office plants", QByteArray("garbage"), at(0)));
    EXPECT_EQ(entries.size(), 1);
}

TEST(LocalCompletion, damagedCountsAreBroughtIntoRange)
{
    // 9.3e18 lies just above the largest signed 64-bit integer, about 9.22e18, so the range has to
    // be applied before the value becomes an integer. The negative count rises to 1.
    const QByteArray blob =
        "[{\"text\":\"Water the office plants\",\"uses\":9.3e18,\"lastUsed\":0},"
        "{\"text\":\"Clean the whiteboard\",\"uses\":-4,\"lastUsed\":0}]";
    const auto entries = LocalCompletion::decodeHistory(blob);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].uses, 10000);
    EXPECT_EQ(entries[1].uses, 1);
    // The count is brought down to 10000 before the new use is added, so it stays there. The used
    // entry now has the later time and comes first.
    const auto after = LocalCompletion::decodeHistory(
        LocalCompletion::recordUse("Water the office plants", blob, at(0)));
    EXPECT_EQ(after[0].uses, 10000);
}

struct DateCase {
    const char* text;
    bool date;
};

class DateDetection : public testing::TestWithParam<DateCase> {};

TEST_P(DateDetection, findsDates)
{
    EXPECT_EQ(DateDetector::containsDate(QString::fromUtf8(GetParam().text)), GetParam().date)
        << GetParam().text;
}

// Near misses share the table with real dates. "1/2 cup" and "1.2.3" look numeric but name no
// date, 45/67 and 35 May are out of range, and "in March" or "you may go" lack a day. A weekday
// needs a time beside it, so "Monday standup notes" is no date. In "forum 5" the German "um 5" (at
// 5) hides inside a longer word and must not count.
INSTANTIATE_TEST_SUITE_P(
    NineLanguages, DateDetection,
    testing::Values(
        // numeric dates
        DateCase{"due 12/03/2025", true}, DateCase{"ship 2025-03-12", true},
        DateCase{"am 12.3. fertig", true}, DateCase{"vom 03.04.25", true},
        DateCase{"add 1/2 cup", false}, DateCase{"version 1.2.3", false},
        DateCase{"ratio 45/67/2025", false}, DateCase{"call 555-1234", false},
        // month names with a day
        DateCase{"Meeting on 12 March", true}, DateCase{"March 12th review", true},
        DateCase{"sept 5 launch", true}, DateCase{"le 1er mai", true},
        DateCase{"el 5 de marzo", true}, DateCase{"am 12. März", true},
        DateCase{"tanggal 17 Agustus", true}, DateCase{"يوم ٥ مارس", true},
        DateCase{"会议3月5日", true}, DateCase{"3月5日に会議", true}, DateCase{"35 May", false},
        DateCase{"in March", false}, DateCase{"you may go", false},
        // weekday or day word with a time
        DateCase{"Monday at 5", true}, DateCase{"tomorrow 10:30", true},
        DateCase{"demain à 10h", true}, DateCase{"lunes a las 9", true},
        DateCase{"Freitag um 14 Uhr", true}, DateCase{"besok jam 7", true},
        DateCase{"غدا الساعة 5", true}, DateCase{"明天下午3点", true},
        DateCase{"金曜日の15:00", true}, DateCase{"Monday standup notes", false},
        DateCase{"check the forum 5 times", false}, DateCase{"", false}, DateCase{"😀😀", false}));

} // namespace
