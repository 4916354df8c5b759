#include "CatalogFixture.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

// Every English sentence written in the program's sources must reach the person in their
// language: it is a catalog key, or a piece of a catalog template ("Pinwell {0} is ready."), or
// a text that no person reads. A sentence without a row shows up in English in every language.

namespace {

// The keys, and the fixed pieces of the templates among them.
QSet<QString> knownTexts()
{
    const QStringList keys = pinwell::test::textLines(PINWELL_TRANSLATIONS_DIR "/en-keys.txt");
    static const QRegularExpression slot("\\{\\d\\}");
    QSet<QString> known(keys.begin(), keys.end());
    for (const QString& key : keys) {
        for (const QString& piece : key.split(slot, Qt::SkipEmptyParts))
            if (!piece.trimmed().isEmpty())
                known.insert(piece);
    }
    return known;
}

// Folders and files whose English is never shown: phrases the language engine reads in typed
// text (and the phrases it hands on, which are told apart before they are looked up), details of a
// damaged file that its own sentence replaces, replies to another process, a stored raw value, the
// test doubles.
bool neverShown(const QString& path)
{
    static const QStringList unshown{
        "Pinwell/language-engine/",
        "Pinwell/languages/LocalizedDayPhrase.cpp",
        "Platform/fake/",
        "Pinwell/model/JsonCoding.",
        "Pinwell/model/ContinuationPayload.cpp",
        "Pinwell/storage/ContinuationStore.cpp",
        "Pinwell/storage/PreferenceValues.cpp",
        "Platform/linux/DBusSingleInstance.cpp",
        "Pinwell/notch-model/NotchViewModel.h",
    };
    for (const QString& part : unshown)
        if (path.contains(part))
            return true;
    return false;
}

QString unescaped(QString literal)
{
    static const QRegularExpression codePoint("\\\\u([0-9A-Fa-f]{4})");
    QString text;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : codePoint.globalMatch(literal)) {
        text += literal.mid(from, match.capturedStart() - from);
        text += QChar(match.captured(1).toUShort(nullptr, 16));
        from = match.capturedEnd();
    }
    text += literal.mid(from);
    return text.replace("\\\"", "\"").replace("\\\\", "\\");
}

// A literal that reads as English prose: three words in a row, or a capitalised word and a
// word, such as the start of a sentence that something is appended to ("Shortcut for ").
bool isProse(const QString& text)
{
    static const QRegularExpression threeWords("[A-Za-z]{2,} [a-z]{2,} [a-z]{2,}");
    static const QRegularExpression opening("^[A-Z][a-z]+ [a-z]+");
    static const QRegularExpression styleSheet("[;{]\\s*[a-z-]+:");
    if (text.contains(styleSheet))
        return false;
    return text.contains(threeWords) || text.contains(opening);
}

// The string literals of one source file, adjacent literals joined, comments left out.
QStringList literalsOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString source = QString::fromUtf8(file.readAll());
    static const QRegularExpression lineComment("^\\s*//.*$", QRegularExpression::MultilineOption);
    static const QRegularExpression adjacent("\"\\s*\\n\\s*(?:u8?|L)?\"");
    static const QRegularExpression literal("\"((?:[^\"\\\\\\n]|\\\\.)*)\"");
    source.remove(lineComment);
    source.replace(adjacent, QString());
    QStringList found;
    for (const QRegularExpressionMatch& match : literal.globalMatch(source)) {
        if (!source.mid(std::max<qsizetype>(0, match.capturedStart() - 10), 10)
                 .contains("#include"))
            found.append(unescaped(match.captured(1)));
    }
    return found;
}

QStringList sentencesWithoutRows()
{
    const QSet<QString> known = knownTexts();
    QStringList missing;
    for (const char* folder : {"Pinwell", "Platform", "Eavesly"}) {
        QDirIterator files(QStringLiteral(PINWELL_SOURCE_DIR "/") + folder, {"*.cpp", "*.h"},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (neverShown(path))
                continue;
            for (const QString& text : literalsOf(path)) {
                const bool elided = text.endsWith(u'…') && known.contains(text.chopped(1));
                if (isProse(text) && !known.contains(text) && !elided)
                    missing.append(path.mid(path.indexOf(folder)) + ": " + text);
            }
        }
    }
    return missing;
}

// The places where a count key is looked up as a plain text ("lookup(QStringLiteral("{0} cues"))"):
// a plain lookup cannot choose the form that agrees with the number, so a count key is shown
// through localizedCount.
QStringList countKeysLookedUpPlainly()
{
    QStringList keys;
    for (const QString& row : pinwell::test::textLines(PINWELL_TRANSLATIONS_DIR "/en.txt"))
        keys.append(QRegularExpression::escape(row.section('|', 0, 0)));
    const QRegularExpression plainLookup(
        "\\b(?:lookup|lookupFilled|tr_)\\(\\s*(?:QStringLiteral\\()?\"(?:" + keys.join('|') +
        ")\"");
    QStringList found;
    for (const char* folder : {"Pinwell", "Eavesly"}) {
        QDirIterator files(QStringLiteral(PINWELL_SOURCE_DIR "/") + folder, {"*.cpp", "*.h"},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) &&
                QString::fromUtf8(file.readAll()).contains(plainLookup))
                found.append(path.mid(path.indexOf(folder)));
        }
    }
    return found;
}

TEST(ShownSentences, CountKeysAreShownWithTheirNumber)
{
    const QStringList found = countKeysLookedUpPlainly();
    EXPECT_TRUE(found.isEmpty()) << "count keys looked up without their number (use "
                                    "localizedCount):\n"
                                 << found.join('\n').toStdString();
}

TEST(ShownSentences, TellProseFromOtherLiterals)
{
    EXPECT_TRUE(isProse("Pinwell could not open this attachment. {0}"));
    EXPECT_TRUE(isProse("Shortcut for "));
    EXPECT_TRUE(isProse(", in this computer’s local time. Your cue can appear"));
    EXPECT_FALSE(isProse("Pinwell"));
    EXPECT_FALSE(isProse("sandbox.language"));
    EXPECT_FALSE(isProse("QPushButton { border: none; padding: 0; }"));
    EXPECT_FALSE(isProse("#Box { background: #121212; border: 0.5px solid rgba(1,1,1,1); }"));
    EXPECT_EQ(unescaped("Leave a link where you\\u2019ll need it."),
              "Leave a link where you’ll need it.");
}

TEST(ShownSentences, EverySentenceOfTheProgramHasACatalogRow)
{
    const QStringList missing = sentencesWithoutRows();
    EXPECT_TRUE(missing.isEmpty())
        << "English sentences without a row in Resources/Translations (add the key to "
           "en-keys.txt and every catalog, or build the text from a template that has one):\n"
        << missing.join('\n').toStdString();
}

} // namespace
