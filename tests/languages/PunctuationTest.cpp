#include "CatalogFixture.h"
#include "Glossary.h"
#include "Pinwell/languages/LanguageCatalogTables.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

// French sets a narrow no-break space (U+202F) before : ; ? ! » and after «, one space for all of
// them, so that a mark never starts a line and the spacing reads the same everywhere.

namespace {

constexpr QChar narrowNoBreakSpace(0x202F);

// The marks of a French text that lack their narrow no-break space, each with the character
// written where the space belongs. A colon inside a word or a number ("https://", "9:30") is no
// mark of punctuation.
QStringList unspacedFrenchMarks(const QString& text)
{
    QStringList wrong;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool before = QStringLiteral(":;?!»").contains(c);
        if (before && i > 0 && text[i - 1] != narrowNoBreakSpace) {
            const bool colonInWord = c == u':' && i + 1 < text.size() && !text[i + 1].isSpace() &&
                                     !text[i - 1].isSpace();
            if (!colonInWord)
                wrong.append(QStringLiteral("U+%1 before %2")
                                 .arg(text[i - 1].unicode(), 4, 16, QLatin1Char('0'))
                                 .arg(c));
        }
        if (c == u'«' && (i + 1 == text.size() || text[i + 1] != narrowNoBreakSpace))
            wrong.append(QStringLiteral("no narrow space after «"));
    }
    return wrong;
}

TEST(FrenchSpacing, FindsEveryMarkWithoutItsNarrowSpace)
{
    const struct {
        QString text;
        int wrong;
    } cases[] = {
        {QStringLiteral("Quelque chose à laisser ici\u202f?"), 0},
        {QStringLiteral("Quelque chose à laisser ici ?"), 1},
        {QStringLiteral("Quelque chose à laisser ici\u00a0?"), 1},
        {QStringLiteral("Quelque chose à laisser ici?"), 1},
        {QStringLiteral("Échap annule ; Suppr l’efface\u202f: « Zuletzt »"), 3},
        {QStringLiteral("«\u202fLaissé ici\u202f» à 9:30, voir https://example.com"), 0},
        {QStringLiteral("Il s’agit de {0}\u202f: {1}"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unspacedFrenchMarks(c.text).size(), c.wrong) << c.text.toStdString();
}

TEST(FrenchSpacing, CatalogSetsANarrowSpaceBeforeEveryDoubleMark)
{
    const pinwell::LanguageTable& table = pinwell::languageCatalogTables().at("fr");
    QStringList wrong;
    for (const QString& key : pinwell::test::catalogKeys("fr")) {
        const QString* translation = table.find(key);
        if (!translation)
            continue;
        const QStringList marks = unspacedFrenchMarks(*translation);
        if (!marks.isEmpty())
            wrong.append(marks.join(", ") + ": " + *translation);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

} // namespace

// Japanese sets no blank between its own script and a Latin word or a filled-in value
// ("Pinwellは", "{0}に保存"), as the rest of the catalog writes them.
namespace {

QStringList blanksBesideJapanese(const QString& text)
{
    static const QRegularExpression blank(
        "[\\p{Han}\\p{Hiragana}\\p{Katakana}\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}] [A-Za-z0-9{]|"
        "[A-Za-z0-9}] [\\p{Han}\\p{Hiragana}\\p{Katakana}\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}]");
    QStringList found;
    for (const QRegularExpressionMatch& match : blank.globalMatch(text))
        found.append(match.captured());
    return found;
}

TEST(JapaneseSpacing, FindsBlanksBesideJapaneseText)
{
    EXPECT_EQ(blanksBesideJapanese("このリンクは Pinwell が知っているコマンドではありません。"),
              (QStringList{"は P", "l が"}));
    EXPECT_EQ(blanksBesideJapanese("設定を {0} に保存できませんでした。"),
              (QStringList{"を {", "} に"}));
    EXPECT_TRUE(blanksBesideJapanese("Pinwell {0}の準備ができました。").isEmpty());
    EXPECT_TRUE(blanksBesideJapanese("ブラウザ → Pinwellのワークフロー").isEmpty());
}

TEST(JapaneseSpacing, CatalogSetsNoBlankBesideJapaneseText)
{
    const pinwell::LanguageTable& table = pinwell::languageCatalogTables().at("ja");
    QStringList wrong;
    for (const QString& key : pinwell::test::catalogKeys("ja")) {
        const QString* translation = table.find(key);
        if (translation && !blanksBesideJapanese(*translation).isEmpty())
            wrong.append(*translation);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

} // namespace
