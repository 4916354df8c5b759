#include "Glossary.h"
#include "CatalogFixture.h"
#include "Pinwell/languages/LanguageCatalogTables.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

// Each language names a thing with one word: its glossary (Resources/Translations/glossary)
// gives the word and the variants it rules out, and the catalog is held to it.

namespace {

using pinwell::test::catalogKeys;
using pinwell::test::formAppears;
using pinwell::test::GlossaryRule;
using pinwell::test::readGlossary;
using pinwell::test::ruleCovers;
using pinwell::test::ruledOutFormsIn;

// The quote marks a rule allows when its word is a pair of quotes ("«…»", "„…“"); none when its
// word is a word.
QString quoteMarksOf(const QString& word)
{
    static const QString quoteMarks = QStringLiteral("“”„‟‘‚‛’«»‹›「」『』\"'＂");
    QString marks;
    for (const QChar c : word) {
        if (quoteMarks.contains(c))
            marks.append(c);
        else if (c != u'…' && !c.isSpace())
            return {};
    }
    return marks;
}

// The quote marks of a text that the allowed ones leave out; an apostrophe inside a word
// ("l’écran", "geht’s") is no quote.
QString foreignQuoteMarks(const QString& text, const QString& allowed)
{
    static const QString quoteMarks = QStringLiteral("“”„‟‘‚‛’«»‹›「」『』\"'＂");
    QString found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quoteMarks.contains(c) || allowed.contains(c))
            continue;
        const bool apostrophe = (c == u'’' || c == u'\'') && i > 0 && text[i - 1].isLetter() &&
                                i + 1 < text.size() && text[i + 1].isLetter();
        if (!apostrophe)
            found.append(c);
    }
    return found;
}

const pinwell::LanguageTable& catalogOf(const QString& code)
{
    return pinwell::languageCatalogTables().at(code);
}

TEST(GlossaryForms, MatchAsTheGlossarySays)
{
    const struct {
        const char* form;
        const char* text;
        bool appears;
    } cases[] = {
        {"gesichert", "Die Datei konnte nicht gesichert werden.", true},
        {"gesichert", "Die Datei ist ungesichert.", false},
        {"gesichert", "Gesichert", true},
        {"Ajustes", "No se pudieron leer tus ajustes.", true},
        {"Ajustes", "Ajuste el tamaño", false},
        {"Réglage*", "Vos réglages n’ont pas pu être lus", true},
        {"version", "Il manque à cette version un flux", true},
        {"version", "Versions", false},
        {"存储", "无法存储文件。", true},
        {"フルスクリーン", "フルスクリーンのアプリの上に表示", true},
        {"→", "الإعدادات → الاختصارات", true},
        {"“…”", "como “cuando abra la carpeta Informes”.", true},
        {"“…”", "no pudo leer el archivo «{0}»", false},
        {"‘…’", "Menampilkan ‘Ditinggalkan di sini’ sebentar", true},
        {"Ctrl", "Strg+K, im Dashboard", false},
        {"Ctrl", "Ctrl+K, im Dashboard", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formAppears(c.form, c.text), c.appears) << c.form << " in " << c.text;

    GlossaryRule build{{"build", "builds"}, "compilation", {"version"}, "", {"Version {0}"}, 0};
    EXPECT_TRUE(ruleCovers(build, "This build is missing a valid HTTPS update feed."));
    EXPECT_FALSE(ruleCovers(build, "Current version"));
    EXPECT_FALSE(ruleCovers(build, "Version {0}"));
    EXPECT_TRUE(ruleCovers(GlossaryRule{{"*"}, "x", {}, "", {}, 0}, "Anything"));
    const GlossaryRule hantBuild{{"build"}, "建置版本", {"版本"}, "", {}, 0};
    EXPECT_EQ(ruledOutFormsIn(hantBuild, "此建置版本不包含已簽署的更新管道。"), QStringList());
    EXPECT_EQ(ruledOutFormsIn(hantBuild, "此版本不包含已簽署的更新管道。"), QStringList{"版本"});
    EXPECT_EQ(quoteMarksOf("«\u202f…\u202f»"), "«»");
    EXPECT_EQ(quoteMarksOf("Strg"), "");
    EXPECT_EQ(foreignQuoteMarks("„Zuletzt gelöscht“ und “dies”, geht’s", "„“"), "”");
    EXPECT_EQ(foreignQuoteMarks("Muestra ‘Dejado aquí’", "«»"), "‘’");
}

class LanguageGlossary : public ::testing::TestWithParam<QString> {};

// The glossary names the program's terms, each with its reason.
TEST_P(LanguageGlossary, NamesTheProgramsTerms)
{
    const pinwell::test::Glossary glossary = readGlossary(GetParam());
    EXPECT_TRUE(glossary.problems.isEmpty()) << glossary.problems.join('\n').toStdString();
    QStringList missing;
    for (const QString term : {"cue", "place", "save", "settings", "restore", "build",
                               "full-screen", "checklist", "Do Later", "shortcut", "Ctrl"}) {
        const bool named = std::any_of(glossary.rules.begin(), glossary.rules.end(),
                                       [&](const GlossaryRule& rule) {
                                           return rule.terms.contains(term, Qt::CaseInsensitive);
                                       });
        if (!named)
            missing.append(term);
    }
    const bool quotes =
        std::any_of(glossary.rules.begin(), glossary.rules.end(),
                    [](const GlossaryRule& rule) { return !quoteMarksOf(rule.word).isEmpty(); });
    if (!quotes)
        missing.append("quotes");
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
}

TEST_P(LanguageGlossary, CatalogUsesNoVariantItRulesOut)
{
    const pinwell::test::Glossary glossary = readGlossary(GetParam());
    QStringList wrong;
    for (const QString& key : catalogKeys(GetParam())) {
        const QString* translation = catalogOf(GetParam()).find(key);
        if (!translation)
            continue;
        for (const GlossaryRule& rule : glossary.rules) {
            if (!ruleCovers(rule, key))
                continue;
            for (const QString& variant : ruledOutFormsIn(rule, *translation))
                wrong.append(QStringLiteral("%1 (not %2): %3 → %4")
                                 .arg(rule.word, variant, key, *translation));
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

// A word the glossary chooses is one the catalog really uses, so the glossary keeps up with it.
TEST_P(LanguageGlossary, CatalogUsesTheWordsItChooses)
{
    const pinwell::test::Glossary glossary = readGlossary(GetParam());
    QStringList unused;
    for (const GlossaryRule& rule : glossary.rules) {
        const QStringList keys = catalogKeys(GetParam());
        const bool used = std::any_of(keys.begin(), keys.end(), [&](const QString& key) {
            const QString* translation = catalogOf(GetParam()).find(key);
            return translation && ruleCovers(rule, key) && formAppears(rule.word, *translation);
        });
        if (!used)
            unused.append(QStringLiteral("line %1: %2").arg(rule.line).arg(rule.word));
    }
    EXPECT_TRUE(unused.isEmpty()) << unused.join('\n').toStdString();
}

TEST_P(LanguageGlossary, QuotesAreTheLanguagesOwn)
{
    QString allowed;
    for (const GlossaryRule& rule : readGlossary(GetParam()).rules)
        allowed += quoteMarksOf(rule.word);
    ASSERT_FALSE(allowed.isEmpty());
    QStringList wrong;
    for (const QString& key : catalogKeys(GetParam())) {
        const QString* translation = catalogOf(GetParam()).find(key);
        if (translation && !foreignQuoteMarks(*translation, allowed).isEmpty())
            wrong.append(key + " → " + *translation);
    }
    EXPECT_TRUE(wrong.isEmpty()) << "quotes are " << allowed.toStdString() << ":\n"
                                 << wrong.join('\n').toStdString();
}

// Indonesian writes a kind, a view or a state in lower case inside a sentence ("frasa dari catatan
// yang Anda simpan"); a label of its own (a button, a menu item) keeps its title case.
TEST(IndonesianCatalog, WritesKindsAndStatesInLowerCaseInsideASentence)
{
    static const QRegularExpression sentence("[.?!]$|[.?!] ");
    static const QRegularExpression capitalInside(
        "(?<=[a-z,] )(Catatan|Daftar|Tautan|File|Selesai|Menunggu|Nanti|Ditunda|Kisi|Jenis|"
        "Kapsul|Penanda)\\b");
    EXPECT_TRUE(
        QStringLiteral("Mempelajari frasa dari Catatan yang Anda simpan.").contains(capitalInside));
    EXPECT_FALSE(
        QStringLiteral("Catatan disimpan dengan waktu pengingat.").contains(capitalInside));
    QStringList wrong;
    for (const QString& key : catalogKeys("id")) {
        const QString* translation = catalogOf("id").find(key);
        if (translation && translation->contains(sentence) && translation->contains(capitalInside))
            wrong.append(key + " → " + *translation);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageGlossary,
                         ::testing::ValuesIn(pinwell::catalogLanguageCodes()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return QString(info.param).remove('-').toStdString();
                         });

} // namespace
