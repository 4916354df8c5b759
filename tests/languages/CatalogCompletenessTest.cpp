/*
 * Checks the translation catalogs built into the program against the English key lists, with the
 * parameterized tests run once for each catalog language code. Keys come from the list files and
 * are looked up in the shared catalog tables, while the row format is checked on the raw bytes of
 * a language's file. Tests that walk the keys gather the offending rows and assert once at the end
 * that none were found, so one run shows them together. Plural rules come from ICU, so the forms a
 * count message must have follow from the language and not from a list kept here.
 */
#include "CatalogFixture.h"
#include "Pinwell/languages/CountMessage.h"
#include "Pinwell/languages/IcuText.h"
#include "Pinwell/languages/LanguageCatalogTables.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>
#include <unicode/plurrule.h>

namespace {

using pinwell::test::catalogKeys;
using pinwell::test::textLines;

// Every English key of every language; the Arabic-only keys are listed apart.
const QStringList& sharedKeys()
{
    static const QStringList keys = textLines(":/Translations/en-keys.txt");
    return keys;
}

const QStringList& arabicOnlyKeys()
{
    static const QStringList keys = textLines(":/Translations/en-keys-ar.txt");
    return keys;
}

QSet<QString> placeholdersOf(const QString& text)
{
    // The closing brace must follow the digits, so the opening "{0, plural," of a count message is
    // not found; such a message matches a key with {0} only if a form writes {0} itself. Being a
    // set, the result ignores order and repetition.
    static const QRegularExpression placeholder("\\{\\d+\\}");
    QSet<QString> found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found.insert(match.captured());
    return found;
}

// The names of the other system's facilities, which a person on this desktop never meets. "Mac"
// and "Dock" count only as whole words in Latin script ("Macro" and "Docker" are fine).
QStringList foreignFacilityNames(const QString& text)
{
    // The lookarounds refuse Latin letters only, so "Mac" is found between Chinese characters but
    // not in "iMacro". "macOS" needs its own alternative, because the letter after "mac" defeats
    // the whole-word one. Matching ignores case, so [a-z] here refuses capitals too.
    static const QRegularExpression names(
        "macOS|(?<![A-Za-z])Mac(?![A-Za-z])|Finder|Quick Look|(?<![A-Za-z])Dock(?![a-z])|\u2318",
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const QRegularExpressionMatch& match : names.globalMatch(text))
        found.append(match.captured());
    return found;
}

// The parameter is a language code. Tests see the language in two ways: as the built table,
// through table(), and as the bytes of its catalog, in file. The fatal check in SetUp keeps a test
// body from running without a catalog, so a test may dereference file directly.
class CatalogCompleteness : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        file = pinwell::readBuiltInCatalog(GetParam());
        ASSERT_TRUE(file.has_value())
            << "missing :/Translations/" << GetParam().toStdString() << ".txt";
    }

    const pinwell::LanguageTable& table() const
    {
        return pinwell::languageCatalogTables().at(GetParam());
    }

    std::optional<QByteArray> file;
};

TEST(CatalogKeys, ListEveryKeyOnce)
{
    // A key list that cannot be read comes back empty, and the loops over the shared keys would
    // then pass without checking anything.
    EXPECT_FALSE(sharedKeys().isEmpty());
    // A set drops repeats, so equal sizes mean that no key is listed twice.
    EXPECT_EQ(QSet<QString>(sharedKeys().begin(), sharedKeys().end()).size(), sharedKeys().size());
    const QSet<QString> arabicOnly(arabicOnlyKeys().begin(), arabicOnlyKeys().end());
    EXPECT_EQ(arabicOnly.size(), arabicOnlyKeys().size());
    // catalogKeys joins the two lists for Arabic, so a key in both would be walked twice there.
    EXPECT_FALSE(arabicOnly.intersects(QSet<QString>(sharedKeys().begin(), sharedKeys().end())));
    EXPECT_TRUE(sharedKeys().contains("{0} It waits while you have a draft or another Peek open. "
                                      "No sound."));
    // The run of three spaces belongs to the key. Keys are compared character for character, so a
    // list with tidied spaces would no longer hold it.
    EXPECT_TRUE(sharedKeys().contains("↑ ↓ to move   ↵ to open"));
    EXPECT_TRUE(arabicOnlyKeys().contains("No ملاحظة cues"));
}

TEST_P(CatalogCompleteness, EveryKeyHasATranslation)
{
    QStringList missing;
    for (const QString& key : catalogKeys(GetParam())) {
        const QString* translation = table().find(key);
        // An empty translation counts as missing, since it would show a blank.
        if (!translation || translation->isEmpty())
            missing.append(key);
    }
    // At most ten keys are printed, but the count covers them all.
    EXPECT_TRUE(missing.isEmpty())
        << missing.size()
        << " keys without a translation, first: " << missing.mid(0, 10).join(" / ").toStdString();
}

TEST_P(CatalogCompleteness, TranslationsKeepTheirPlaceholders)
{
    QStringList wrong;
    for (const QString& key : catalogKeys(GetParam())) {
        const QString* translation = table().find(key);
        // Sets are compared, so a translation may reorder its placeholders, as "{1}項目中{0}項目完了"
        // does for "{0} of {1} complete". A key without a translation is passed over here;
        // EveryKeyHasATranslation reports it.
        if (translation && placeholdersOf(*translation) != placeholdersOf(key))
            wrong.append(key + " → " + *translation);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n").toStdString();
}

// A translation that opens with the English words of its key shows a person English first (a
// template whose prefix was left untranslated, or a row copied from English).
TEST_P(CatalogCompleteness, NoTranslationOpensWithItsEnglishKey)
{
    // Matches the first three words of a key with the space after each: "Cue returns with your
    // example" gives "Cue returns with ". The second and third words must be in lower case, and a
    // key of just three words has no final space, so neither "Keep Pinwell available…" nor a short
    // label is tested.
    static const QRegularExpression opening("^[A-Za-z’']+ [a-z’']+ [a-z’']+ ");
    QStringList wrong;
    for (const QString& key : catalogKeys(GetParam())) {
        const QString* translation = table().find(key);
        const QRegularExpressionMatch words = opening.match(key);
        if (translation && words.hasMatch() && translation->startsWith(words.captured()))
            wrong.append(key + " → " + *translation);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n").toStdString();
}

TEST_P(CatalogCompleteness, ProductNamesStayAsTheyAre)
{
    QStringList wrong;
    for (const QString& key : catalogKeys(GetParam())) {
        const QString* translation = table().find(key);
        if (!translation)
            continue;
        for (const QString name : {"Pinwell", "Backtrail"}) {
            // A translation may name the product more often than its key but not less often, so
            // dropping one of two mentions is caught.
            if (key.count(name) > translation->count(name))
                wrong.append(key + " → " + *translation);
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n").toStdString();
}

TEST(ShownTexts, NameOnlyThisDesktopsFacilities)
{
    const struct {
        const char* text;
        QStringList found;
    } cases[] = {
        {"Everything stays on this Mac.", {"Mac"}},
        {"Shown in your Mac\u2019s local time.", {"Mac"}},
        {"\u8fd9\u53f0Mac\u4e0a", {"Mac"}},
        {"Keep Pinwell available from the macOS menu bar.", {"macOS"}},
        {"Im Finder zeigen", {"Finder"}},
        {"Opens the native Quick Look panel", {"Quick Look"}},
        {"Show in Dock", {"Dock"}},
        {"Enter adds a step \u00b7 \u2318Enter saves", {"\u2318"}},
        {"Macro, Docker, Machine, iMacro", {}},
        {"Show in Folder \u00b7 Ctrl+Enter saves \u00b7 this computer", {}},
    };
    // The detector is proved on known texts first; otherwise a pattern that matched nothing would
    // let the key check below pass.
    for (const auto& c : cases)
        EXPECT_EQ(foreignFacilityNames(c.text), c.found) << c.text;

    QStringList wrong;
    // The keys are themselves the English texts, so this loop covers English and the parameterized
    // test after it covers the translations.
    for (const QString& key : sharedKeys() + arabicOnlyKeys()) {
        if (!foreignFacilityNames(key).isEmpty())
            wrong.append(key);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n").toStdString();
}

TEST_P(CatalogCompleteness, TranslationsNameOnlyThisDesktopsFacilities)
{
    QStringList wrong;
    for (const QString& key : catalogKeys(GetParam())) {
        const QString* translation = table().find(key);
        if (translation && !foreignFacilityNames(*translation).isEmpty())
            wrong.append(key + " → " + *translation);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n").toStdString();
}

// A cue is named by the word that says "a note left for oneself at a place", never by the older
// words that read as a hint, a prompt or a queue; the mascot keeps its English name.
TEST(ShownTexts, CallACueByItsWordInEveryLanguageThatChangedIt)
{
    // Matched as whole keys: when the English wording of one changes, its entry here must change
    // too, or its translation is held to the word for a cue instead of the name "Cue".
    const QSet<QString> mascotTexts{
        "Cue, the white character peeking from the notch",
        "Cue returns with your example",
        "Cue peeks. Click to pick up your thought.",
        "Illustration: Cue holds a note beneath the notch until you return.",
        "Illustration: when you return, Cue peeks from the notch. Click Cue to reveal your note.",
        "Demo \u00b7 Hover over Cue, then click to open.",
    };
    // A sound's description, where a cue is a signal.
    const QSet<QString> soundTexts{"Compact digital cue"};
    // The words are searched as case-sensitive fragments. "enanda" and "viso" lack their first
    // letter so that "Penanda" and "penanda", "Aviso" and "aviso" are all found. The space in "
    // cue" limits the Indonesian former word to places where a space comes before it.
    const struct {
        const char* code;
        const char* word;
        const char* former;
    } languages[] = {
        {"zh-Hans", "\u4fbf\u6761", "\u63d0\u793a"},
        {"zh-Hant", "\u4fbf\u689d", "\u63d0\u793a"},
        {"ja", "\u4ed8\u7b8b", "\u30ad\u30e5\u30fc"},
        {"ar", "\u0645\u0630\u0643\u0651\u0631", "\u062a\u0644\u0645\u064a\u062d"},
        {"id", "enanda", " cue"},
        {"es", "viso", "recado"},
    };
    // Finds "cue" and "cues" as whole words in either case, so "rescue" does not count.
    static const QRegularExpression mentionsCue("\\bcues?\\b",
                                                QRegularExpression::CaseInsensitiveOption);
    for (const auto& language : languages) {
        QStringList wrong;
        for (const QString& key : catalogKeys(language.code)) {
            const QString* translation =
                pinwell::languageCatalogTables().at(language.code).find(key);
            if (!translation || !key.contains(mentionsCue) || soundTexts.contains(key))
                continue;
            const bool mascot = mascotTexts.contains(key);
            // A mascot text need only keep "Cue". Any other text must have the new word and must
            // not have the former one, so a translation that uses both fails.
            if (mascot ? !translation->contains("Cue")
                       : !translation->contains(QString::fromUtf8(language.word)) ||
                             translation->contains(QString::fromUtf8(language.former)))
                wrong.append(key + " → " + *translation);
        }
        EXPECT_TRUE(wrong.isEmpty()) << language.code << ":\n" << wrong.join("\n").toStdString();
    }
}

// The keys whose translations are count messages, with their English messages.
QMap<QString, QString> englishCountMessages()
{
    QMap<QString, QString> messages;
    for (const QString& row : textLines(":/Translations/en.txt"))
        messages.insert(row.section('|', 0, 0), row.section('|', 1));
    return messages;
}

// The plural categories the language's rules give the numbers a count may take, each with the
// numbers it holds.
QMap<QString, QList<int>> categoriesOfCounts(const QString& code)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(pinwell::icuLocale(code), status));
    QMap<QString, QList<int>> categories;
    // The sample reaches all six Arabic categories: 0 is zero, 1 one, 2 two, 3 and 5 few, 11 and
    // 21 many, and 100, 101, 102 and 1000 other. In Japanese all of them fall under other, which
    // leaves one category. A category that begins only at larger numbers, such as the millions in
    // Spanish, is not asked for.
    for (const int n : {0, 1, 2, 3, 5, 11, 21, 100, 101, 102, 1000})
        categories[pinwell::fromIcu(rules->select(double(n)))].append(n);
    return categories;
}

TEST(CountMessages, EnglishHasBothFormsOfEveryCountKey)
{
    const QMap<QString, QString> english = englishCountMessages();
    // Without this an unreadable en.txt would give an empty map and the loop would check nothing.
    ASSERT_FALSE(english.isEmpty());
    for (auto it = english.begin(); it != english.end(); ++it) {
        EXPECT_TRUE(sharedKeys().contains(it.key())) << it.key().toStdString();
        // "=1" is accepted in place of "one" because in English that category holds 1 alone for
        // whole numbers.
        EXPECT_TRUE(it.value().contains(QRegularExpression("(one|=1) \\{")) &&
                    it.value().contains("other {"))
            << it.value().toStdString();
        EXPECT_TRUE(pinwell::count_message::formatted(it.value(), {2, 0}, "en").has_value())
            << it.value().toStdString();
    }
}

// A count message has a form for each plural category a count takes in the language (a
// language with one category writes a plain template), and every number it is given comes out
// whole: no message syntax left, the number in the language's digits.
TEST_P(CatalogCompleteness, CountMessagesHaveEveryFormTheLanguageNeeds)
{
    const QMap<QString, QList<int>> categories = categoriesOfCounts(GetParam());
    QStringList wrong;
    for (const QString& key : englishCountMessages().keys()) {
        const QString* message = table().find(key);
        if (!message)
            continue;
        // In a language with one category a plain template is enough, but a message that does use
        // plural syntax there must still have that category's form.
        if (categories.size() > 1 || pinwell::count_message::isPlural(*message)) {
            for (auto it = categories.begin(); it != categories.end(); ++it) {
                // "=1 {…}" stands for a category that holds 1 alone.
                const bool exactlyOne = it.value() == QList<int>{1} && message->contains("=1 {");
                // In French the category one holds both 0 and 1, so "=1 {" does not cover it and
                // "one {" is still required.
                if (!exactlyOne &&
                    !message->contains(QRegularExpression("\\b" + it.key() + "\\s*\\{")))
                    wrong.append("no form " + it.key() + ": " + *message);
            }
        }
        // In Arabic these numbers again pass through all six categories, so each form is really
        // formatted and not just found in the text.
        for (const qint64 n : {0, 1, 2, 3, 11, 100, 101, 1234}) {
            const std::optional<QString> shown =
                pinwell::count_message::formatted(*message, {double(n), 0}, GetParam());
            // A form can be present and still be broken, so the finished text is searched for
            // leftover braces and number signs as well.
            if (!shown || shown->contains('{') || shown->contains('}') || shown->contains('#'))
                wrong.append(QString::number(n) + ": " + shown.value_or("<malformed>"));
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n").toStdString();
}

// Each row is "key|translation" with a known key, once; nothing else is in the file.
TEST_P(CatalogCompleteness, FileHoldsOnlyWellFormedRowsOfKnownKeys)
{
    const QStringList known = catalogKeys(GetParam());
    const QSet<QString> knownKeys(known.begin(), known.end());
    QSet<QString> seen;
    QStringList problems;
    // Only the line feed ends a row, so a file with Windows line endings keeps its carriage
    // returns and each such row is reported as malformed.
    const QStringList rows = QString::fromUtf8(*file).split('\n', Qt::SkipEmptyParts);
    for (const QString& row : rows) {
        const QStringList cells = row.split('|');
        // A bar inside the key or the translation makes a third cell and a missing bar leaves one.
        // The branches are ordered so that a row is reported for its first problem only.
        if (cells.size() != 2 || row.contains('\r'))
            problems.append("malformed row: " + row);
        else if (!knownKeys.contains(cells[0]))
            problems.append("unknown key: " + cells[0]);
        else if (seen.contains(cells[0]))
            problems.append("repeated key: " + cells[0]);
        // Even a malformed row has a first cell, because splitting text that is not empty gives at
        // least one. Its key counts as seen, so a later good row with the same key is reported as
        // repeated.
        seen.insert(cells[0]);
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
}

// The translations the program is known by, and those that a later catalog row settled.
TEST(ShippedCatalogs, KeepTheGivenRows)
{
    // The translations in rows are read by position against this list, so a new code needs a new
    // entry at the same place in each row.
    const QStringList codes{"ja", "zh-Hans", "zh-Hant", "ar", "es", "de", "fr", "id"};
    const struct {
        const char* key;
        QStringList translations; // in the order of `codes`
    } rows[] = {
        {"Settings",
         {"設定", "设置", "設定", "الإعدادات", "Configuración", "Einstellungen", "Paramètres",
          "Pengaturan"}},
        {"Check for Updates…",
         {"アップデートを確認…", "检查更新…", "檢查更新…", "التحقق من التحديثات…",
          "Buscar actualizaciones…", "Nach Updates suchen…", "Rechercher des mises à jour…",
          "Periksa Pembaruan…"}},
        {"Left · {0}",
         {"{0}に残しました", "已留在 {0}", "已留在 {0}", "تُرك في {0}", "Dejado en {0}",
          "Hinterlassen · {0}", "Laissé · {0}", "Ditinggalkan · {0}"}},
        {"No file cues",
         {"ファイルの付箋はありません", "没有文件便条", "沒有檔案便條", "لا توجد مذكّرات ملفات",
          "No hay avisos con archivos", "Keine Datei-Hinweise", "Aucun repère de fichier",
          "Tidak ada penanda file"}},
        {"{0}s", {"{0}秒", "{0}秒", "{0}秒", "{0} ث", "{0} s", "{0} s", "{0} s", "{0} dtk"}},
    };
    const struct {
        const char* code;
        const char* key;
        const char* translation;
    } settled[] = {
        {"ja", "Add another", "もう1項目を追加"},
        {"ar", "Shown in this computer’s local time.", "يُعرض بالتوقيت المحلي لهذا الحاسوب."},
        {"ja", "{0} attachments", "添付：{0}件"},
        {"ja", "{0} of {1} complete", "{1}項目中{0}項目完了"},
        {"ja", "Open Dashboard", "ダッシュボードを開く"},
        {"ja", "Note", "メモ"},
        {"ar", "Note", "ملاحظة"},
        {"ja", "{0} cues", "付箋{0}枚"},
        {"id", "{0} cues", "{0} penanda"},
    };
    // A missing key is compared as "<missing>", so it fails with its code and key named and the
    // remaining rows are still checked.
    auto check = [](const QString& code, const QString& key, const QString& expected) {
        const QString* found = pinwell::languageCatalogTables().at(code).find(key);
        EXPECT_EQ(found ? *found : QString("<missing>"), expected)
            << code.toStdString() << ": " << key.toStdString();
    };
    for (const auto& row : rows) {
        for (qsizetype i = 0; i < codes.size(); ++i)
            check(codes[i], row.key, row.translations[i]);
    }
    for (const auto& row : settled)
        check(row.code, row.key, row.translation);
}

INSTANTIATE_TEST_SUITE_P(Languages, CatalogCompleteness,
                         ::testing::ValuesIn(pinwell::catalogLanguageCodes()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             // GoogleTest allows no hyphen in a test name, so "zh-Hans" becomes
                             // "zhHans". The parameter is const and remove changes its string in
                             // place, hence the copy.
                             return QString(info.param).remove('-').toStdString();
                         });

} // namespace
