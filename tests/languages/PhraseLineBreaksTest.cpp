#include "Pinwell/languages/PhraseLineBreaks.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

constexpr QChar wordJoiner(0x2060);

bool breaksAnywhere(QChar character)
{
    const char16_t unit = character.unicode();
    return (unit >= 0x2E80 && unit <= 0x9FFF) || (unit >= 0xFF00 && unit <= 0xFFEF);
}

// The pieces a line may break between: where two characters meet without a word joiner and
// either of them is one the toolkit breaks around, and at spaces.
QStringList phrases(const QString& joined)
{
    QStringList pieces{QString()};
    for (qsizetype i = 0; i < joined.size(); ++i) {
        const QChar character = joined[i];
        if (character == wordJoiner)
            continue;
        const QChar before = i > 0 ? joined[i - 1] : QChar();
        const bool breakable =
            !pieces.back().isEmpty() && before != wordJoiner &&
            (breaksAnywhere(before) || breaksAnywhere(character) || before.isSpace());
        if (breakable)
            pieces.append(QString());
        pieces.back() += character;
    }
    return pieces;
}

struct PhraseCase {
    const char* locale;
    const char* text;
    QStringList expected;
};

class PhraseLineBreaks : public ::testing::TestWithParam<PhraseCase> {};

} // namespace

TEST_P(PhraseLineBreaks, BreakOnlyBetweenPhrases)
{
    const PhraseCase& row = GetParam();
    const QString text = QString::fromUtf8(row.text);
    const QString joined = keepingPhrasesTogether(text, QString::fromLatin1(row.locale));
    EXPECT_EQ(QString(joined).remove(wordJoiner), text) << "the text itself is unchanged";
    EXPECT_EQ(phrases(joined), row.expected) << phrases(joined).join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PhraseLineBreaks,
    ::testing::Values(
        // A word's ending and the full stop stay with it: never "ん。" alone.
        PhraseCase{"ja",
                   "このデスクトップにはシステムトレイがありません。",
                   {"この", "デスク", "トップには", "システム", "トレイがありません。"}},
        PhraseCase{"ja",
                   "リマインダーの日時は学習されません。",
                   {"リマインダーの", "日時は", "学習されません。"}},
        // A Latin name takes its particle; the comma stays at the end of its phrase.
        PhraseCase{"ja",
                   "再開するまで、Pinwellは停止します。",
                   {"再開するまで、", "Pinwellは", "停止します。"}},
        // An opening bracket goes with the word it opens.
        PhraseCase{"ja", "「最近削除した項目」に移動", {"「最近", "削除した", "項目」に", "移動"}},
        // A lone character the segmenter leaves apart goes with the word after it: never
        // "再" at a line's end and "起動" at the next one's start.
        PhraseCase{"ja",
                   "Pinwellの再起動時にインストールします。",
                   {"Pinwellの", "再起動", "時に", "インストールします。"}},
        PhraseCase{"zh-Hans", "此桌面没有系统托盘。", {"此桌面", "没有", "系统", "托盘。"}},
        PhraseCase{"zh-Hant", "這個桌面沒有系統匣。", {"這個", "桌面", "沒有", "系統", "匣。"}},
        // Other languages are left to the toolkit's own breaks.
        PhraseCase{"en",
                   "This desktop has no system tray.",
                   {"This ", "desktop ", "has ", "no ", "system ", "tray."}},
        PhraseCase{"ar", "لا يوجد شريط نظام.", {"لا ", "يوجد ", "شريط ", "نظام."}}));

// A phrase longer than a narrow line could hold is left breakable, so the text never runs out of
// its box.
TEST(PhraseLineBreaksLimit, ALongRunOfKanaStaysBreakable)
{
    const QString kana = QString::fromUtf8("ひらがなひらがなひらがなひらがなひらがなひらがな。");
    const QStringList pieces = phrases(keepingPhrasesTogether(kana, "ja"));
    ASSERT_GT(pieces.size(), 1);
    for (const QString& piece : pieces)
        EXPECT_LE(piece.size(), longestPhrase) << piece.toStdString();
}
