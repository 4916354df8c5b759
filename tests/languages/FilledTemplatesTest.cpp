#include "CatalogFixture.h"
#include "Pinwell/languages/LanguageCatalogTables.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Platform/UserDefaults.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

// Every catalog template filled with realistic values in every language, compared with output
// a reader has checked. Set PINWELL_WRITE_FILLED_TEMPLATES to a path to write what the catalogs
// give now, for review.

namespace {

using pinwell::LanguageStore;

QStringList englishKeys()
{
    return pinwell::test::textLines(":/Translations/en-keys.txt") +
           pinwell::test::textLines(":/Translations/en-keys-ar.txt");
}

// English key -> its note for translators.
QMap<QString, QString> translatorNotes()
{
    QMap<QString, QString> notes;
    for (const QString& row : pinwell::test::textLines(PINWELL_TRANSLATIONS_DIR "/notes.tsv")) {
        const qsizetype tab = row.indexOf('\t');
        if (tab > 0)
            notes.insert(row.left(tab), row.mid(tab + 1));
    }
    return notes;
}

// What each kind of placeholder holds, as the program fills it in.
const QMap<QString, QStringList>& sampleValues()
{
    static const QMap<QString, QStringList> values{
        // One number of each plural category of every language.
        {"count", {"0", "1", "2", "3", "11", "100", "101"}},
        {"total", {"100"}},
        {"step", {"1", "2"}},
        {"steps", {"3"}},
        {"number", {"2", "13"}},
        {"file-kind", {"PDF"}},
        {"file-name", {"cues.json"}},
        {"place", {"github.com"}},
        {"shortcut", {"Shift+Super+K"}},
        {"date", {"tomorrow morning"}},
        {"expression", {"tomorrow morning"}},
        {"weekday", {"Friday"}},
        {"calendar-date", {"December 31"}},
        {"day", {"Friday"}},
        {"reminder-day", {"tomorrow"}},
        {"time", {"9:30"}},
        {"zone", {"Paris time"}},
        {"city", {"Paris"}},
        {"version", {"1.4.2"}},
        {"build", {"512"}},
        {"size", {"2.4 MB"}},
        {"display", {"DP-1"}},
        {"kind", {"note"}},
        {"animation", {"Bouncy"}},
        {"reason", {"The file couldn’t be saved because there isn’t enough space."}},
        {"system-reason", {"Permission denied"}},
        {"scope", {"This page"}},
        {"note", {"Call the bank"}},
        {"action", {"Open composer"}},
        {"command-line", {"pinwell [--help] [pinwell://library] ..."}},
        {"frequency", {"Once until you quit and reopen Pinwell."}},
        {"credit", {"the Pinwell contributors"}},
        {"state", {"File unavailable"}},
    };
    return values;
}

// The kind of each placeholder, in order, as the note names it ("{0}: count — ...").
QStringList placeholderKinds(const QString& note)
{
    static const QRegularExpression described("\\{(\\d)\\}: ([a-z-]+)");
    QStringList kinds;
    for (const QRegularExpressionMatch& match : described.globalMatch(note)) {
        if (match.captured(1).toInt() == kinds.size())
            kinds.append(match.captured(2));
    }
    return kinds;
}

int placeholderCount(const QString& key)
{
    static const QRegularExpression placeholder("\\{(\\d)\\}");
    int count = 0;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(key))
        count = std::max(count, match.captured(1).toInt() + 1);
    return count;
}

// Rows of the value sets for one template: each placeholder walks through its samples, the
// later ones a step ahead ("0;1", "1;2", ... for two counts).
QList<QStringList> valueSets(const QStringList& kinds)
{
    qsizetype rows = 1;
    for (const QString& kind : kinds)
        rows = std::max(rows, sampleValues().value(kind).size());
    QList<QStringList> sets;
    for (qsizetype i = 0; i < rows; ++i) {
        QStringList set;
        for (qsizetype j = 0; j < kinds.size(); ++j) {
            const QStringList& samples = sampleValues()[kinds[j]];
            set.append(samples[(i + j) % samples.size()]);
        }
        sets.append(set);
    }
    return sets;
}

QString filled(QString text, const QStringList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        text.replace(QStringLiteral("{%1}").arg(i), values[i]);
    return text;
}

// The kinds of placeholder that hold a number, which the program writes in the language's digits.
bool isCount(const QString& kind)
{
    return kind == "count" || kind == "total" || kind == "step" || kind == "steps" ||
           kind == "number";
}

// The keys the program shows with localizedCount.
const QStringList& countKeys()
{
    static const QStringList keys = [] {
        QStringList found;
        for (const QString& row : pinwell::test::textLines(":/Translations/en.txt"))
            found.append(row.section('|', 0, 0));
        return found;
    }();
    return keys;
}

// As the program shows it, in the language of `store`: a count key through its count message; a
// text with one placeholder filled in English and found through its template; with more,
// numbers are written in the language's digits, other values looked up, and all put into the
// translation.
QString shown(const QString& key, const QStringList& kinds, const QStringList& values,
              const LanguageStore& store)
{
    if (countKeys().contains(key))
        return pinwell::localizedCount(values[0].toLongLong(), key, store);
    if (values.size() == 1)
        return store.lookup(filled(key, values));
    QStringList looked;
    for (qsizetype i = 0; i < values.size(); ++i)
        looked.append(isCount(kinds.value(i))
                          ? pinwell::localizedDigits(values[i].toLongLong(), 1, store)
                          : store.lookup(values[i]));
    return pinwell::filledTemplate(store.lookup(key), looked);
}

QStringList actualRows()
{
    const QMap<QString, QString> notes = translatorNotes();
    QStringList rows;
    const auto defaults = pinwell::platform::UserDefaults::inMemory();
    LanguageStore store(*defaults, pinwell::SystemLanguagePreferences::fixed({"en-US"}, "en-US"));
    for (const QString& code : pinwell::catalogLanguageCodes()) {
        store.setSelection(*pinwell::appLanguageFromRawValue(code));
        const pinwell::LanguageTable& table = pinwell::languageCatalogTables().at(code);
        for (const QString& key : englishKeys()) {
            if (placeholderCount(key) == 0 || !table.find(key))
                continue;
            const QStringList kinds = placeholderKinds(notes.value(key));
            for (const QStringList& values : valueSets(kinds))
                rows.append(code + '\t' + key + '\t' + values.join(';') + '\t' +
                            shown(key, kinds, values, store));
        }
    }
    return rows;
}

TEST(TranslatorNotes, DescribeEveryKeyAndWhatItsPlaceholdersHold)
{
    const QMap<QString, QString> notes = translatorNotes();
    QStringList problems;
    for (const QString& key : englishKeys()) {
        const QString note = notes.value(key);
        const QStringList kinds = placeholderKinds(note);
        if (note.isEmpty())
            problems.append("no note: " + key);
        else if (kinds.size() != placeholderCount(key))
            problems.append("placeholders not described: " + key);
        for (const QString& kind : kinds) {
            if (!sampleValues().contains(kind))
                problems.append("unknown kind " + kind + ": " + key);
        }
    }
    for (const QString& key : notes.keys()) {
        if (!englishKeys().contains(key))
            problems.append("note for an unknown key: " + key);
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

TEST(FilledTemplates, ReadAsReviewedInEveryLanguage)
{
    const QStringList actual = actualRows();
    if (const QByteArray path = qgetenv("PINWELL_WRITE_FILLED_TEMPLATES"); !path.isEmpty()) {
        QFile out(QString::fromLocal8Bit(path));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write((actual.join('\n') + '\n').toUtf8());
    }
    QStringList expected =
        pinwell::test::textLines(PINWELL_LANGUAGES_TEST_DIR "/filled-templates.tsv");
    expected.removeIf([](const QString& row) { return row.startsWith('#'); });
    ASSERT_FALSE(expected.isEmpty());
    const QSet<QString> expectedSet(expected.begin(), expected.end());
    const QSet<QString> actualSet(actual.begin(), actual.end());
    QStringList differences;
    for (const QString& row : actual) {
        if (!expectedSet.contains(row))
            differences.append("now:      " + row);
    }
    for (const QString& row : expected) {
        if (!actualSet.contains(row))
            differences.append("reviewed: " + row);
    }
    EXPECT_TRUE(differences.isEmpty()) << differences.join('\n').toStdString();
}

} // namespace
