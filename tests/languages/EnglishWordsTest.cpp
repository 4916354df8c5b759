#include "CatalogFixture.h"
#include "Glossary.h"
#include "Pinwell/languages/CountMessage.h"
#include "Pinwell/languages/LanguageCatalogTables.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

// A translation shows no English: no word left over from its key in a language written in Latin
// letters, and no Latin word at all in one that is not, except the true words of
// glossary/kept-words.tsv (names, "OK", key names, loanwords the language uses).

namespace {

using pinwell::test::catalogKeys;
using pinwell::test::keptWords;

QString withoutPlaceholdersAndAddresses(QString text)
{
    static const QRegularExpression placeholder("\\{\\d\\}");
    static const QRegularExpression address("[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)+(?:/\\S*)?");
    return text.remove(placeholder).remove(address);
}

// A kept word, or its plural in s ("Links", "Zivoravs").
bool isKeptWord(const QString& word, const QSet<QString>& kept)
{
    const QString lower = word.toLower();
    return kept.contains(lower) || (lower.endsWith(u's') && kept.contains(lower.chopped(1)));
}

// The English words of a translation. In a language written in Latin letters these are the
// words it shares with its key ("Default" for "Default", "Build" for "Version {0} · Build {1}"),
// four letters or more, or two or more in capitals ("AM"); elsewhere every Latin word of two
// letters or more.
QStringList englishWordsIn(const QString& key, const QString& translation, bool latinScript,
                           const QSet<QString>& kept)
{
    static const QRegularExpression latinWord("\\p{Latin}{2,}");
    static const QRegularExpression anyWord("\\p{L}+");
    QStringList found;
    const QString text = withoutPlaceholdersAndAddresses(translation);
    if (!latinScript) {
        for (const QRegularExpressionMatch& match : latinWord.globalMatch(text)) {
            if (!isKeptWord(match.captured(), kept))
                found.append(match.captured());
        }
        return found;
    }
    QSet<QString> keyWords;
    for (const QRegularExpressionMatch& match :
         anyWord.globalMatch(withoutPlaceholdersAndAddresses(key)))
        keyWords.insert(match.captured().toLower());
    for (const QRegularExpressionMatch& match : anyWord.globalMatch(text)) {
        const QString word = match.captured();
        const QString lower = word.toLower();
        const bool longEnough = word.size() >= 4 || (word.size() >= 2 && word == word.toUpper());
        const bool fromKey = keyWords.contains(lower) || keyWords.contains(lower + u's') ||
                             (lower.endsWith(u's') && keyWords.contains(lower.chopped(1)));
        if (longEnough && fromKey && !isKeptWord(word, kept))
            found.append(word);
    }
    return found;
}

bool writtenInLatinLetters(const QString& code)
{
    return code == u"es" || code == u"de" || code == u"fr" || code == u"id";
}

TEST(EnglishWords, AreFoundWhereAReaderMeetsThem)
{
    const QSet<QString> kept{"pinwell", "ctrl", "ok"};
    const struct {
        const char* key;
        const char* translation;
        bool latin;
        QStringList found;
    } cases[] = {
        {"Default", "Default", true, {"Default"}},
        {"Restore Defaults", "Pulihkan Default", true, {"Default"}},
        {"Version {0} · Build {1}", "Versi {0} · Build {1}", true, {"Build"}},
        {"AM/PM", "AM/PM", true, {"AM", "PM"}},
        {"Edit note", "Edit catatan", true, {"Edit"}},
        {"Open Pinwell Settings", "Buka Pengaturan Pinwell", true, {}},
        {"Settings uses Ctrl+,.", "Pengaturan menggunakan Ctrl+,.", true, {}},
        {"Open a link", "Ouvrir un lien", true, {}},
        {"Spreadsheet", "Hoja de cálculo", true, {}},
        {"like “when I open the Reports folder”",
         "「Reportsフォルダを開いたとき」",
         false,
         {"Reports"}},
        {"Open {0}", "{0}を開く", false, {}},
        {"Visit example.com", "打开 example.com", false, {}},
        {"Press Ctrl+K. OK", "按 Ctrl+K。OK", false, {}},
        {"Version {0}", "الإصدار {0} · Build", false, {"Build"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(englishWordsIn(c.key, c.translation, c.latin, kept), c.found) << c.translation;
}

class EnglishInCatalog : public ::testing::TestWithParam<QString> {};

TEST_P(EnglishInCatalog, NoTranslationShowsEnglishWords)
{
    const QSet<QString> kept = keptWords(GetParam());
    ASSERT_TRUE(kept.contains("pinwell"));
    const pinwell::LanguageTable& table = pinwell::languageCatalogTables().at(GetParam());
    QStringList wrong;
    for (const QString& key : catalogKeys(GetParam())) {
        const QString* translation = table.find(key);
        if (!translation)
            continue;
        // A count message is read in its forms, without its syntax.
        const QString shown = pinwell::count_message::forms(*translation).join('\n');
        const QStringList words =
            englishWordsIn(key, shown, writtenInLatinLetters(GetParam()), kept);
        if (!words.isEmpty())
            wrong.append(words.join(", ") + ": " + key + " → " + *translation);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, EnglishInCatalog,
                         ::testing::ValuesIn(pinwell::catalogLanguageCodes()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return QString(info.param).remove('-').toStdString();
                         });

} // namespace
