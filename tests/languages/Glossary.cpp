#include "Glossary.h"

#include "CatalogFixture.h"

#include <QHash>
#include <QRegularExpression>

namespace pinwell::test {

namespace {

QStringList cellsOf(const QString& cell)
{
    QStringList pieces;
    for (const QString& piece : cell.split(u'|', Qt::SkipEmptyParts)) {
        if (!piece.trimmed().isEmpty())
            pieces.append(piece.trimmed());
    }
    return pieces;
}

bool isLatinLetter(QChar c)
{
    return c.isLetter() && c.script() == QChar::Script_Latin;
}

QRegularExpression patternOf(QString form)
{
    const qsizetype gap = form.indexOf(u'…');
    if (gap > 0 && gap < form.size() - 1) {
        return QRegularExpression(QRegularExpression::escape(form.left(gap)) + ".*?" +
                                  QRegularExpression::escape(form.mid(gap + 1)));
    }
    const bool openEnded = form.endsWith(u'*');
    if (openEnded)
        form.chop(1);
    QString pattern = QRegularExpression::escape(form);
    if (!form.isEmpty() && isLatinLetter(form.front()))
        pattern.prepend("(?<!\\p{Latin})");
    if (!openEnded && !form.isEmpty() && isLatinLetter(form.back()))
        pattern.append("(?!\\p{Latin})");
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

} // namespace

bool formAppears(const QString& form, const QString& text)
{
    // The glossaries hold a few hundred forms, each matched against every line of a catalog.
    static QHash<QString, QRegularExpression> patterns;
    auto pattern = patterns.constFind(form);
    if (pattern == patterns.constEnd())
        pattern = patterns.insert(form, patternOf(form));
    return !form.isEmpty() && pattern->match(text).hasMatch();
}

QStringList ruledOutFormsIn(const GlossaryRule& rule, const QString& text)
{
    QString rest = text;
    if (!rule.word.contains(u'…') && !rule.word.endsWith(u'*'))
        rest.remove(rule.word, Qt::CaseInsensitive);
    QStringList found;
    for (const QString& variant : rule.ruledOut) {
        if (formAppears(variant, rest))
            found.append(variant);
    }
    return found;
}

bool ruleCovers(const GlossaryRule& rule, const QString& key)
{
    if (rule.exceptIn.contains(key))
        return false;
    for (const QString& term : rule.terms) {
        if (term == u"*" || formAppears(term, key))
            return true;
    }
    return false;
}

Glossary readGlossary(const QString& code)
{
    Glossary glossary;
    const QStringList rows =
        textLines(QStringLiteral(PINWELL_TRANSLATIONS_DIR "/glossary/%1.tsv").arg(code));
    if (rows.isEmpty())
        glossary.problems.append(QStringLiteral("no glossary for %1").arg(code));
    int number = 0;
    for (const QString& row : rows) {
        ++number;
        if (row.startsWith(u'#'))
            continue;
        const QStringList cells = row.split(u'\t');
        GlossaryRule rule;
        if (cells.size() >= 4 && cells.size() <= 5) {
            rule.terms = cellsOf(cells[0]);
            rule.word = cells[1].trimmed();
            rule.ruledOut = cellsOf(cells[2]);
            rule.why = cells[3].trimmed();
            if (cells.size() == 5) {
                const QStringList keys = cellsOf(cells[4]);
                rule.exceptIn = QSet<QString>(keys.begin(), keys.end());
            }
        }
        rule.line = number;
        if (rule.terms.isEmpty() || rule.word.isEmpty() || rule.why.isEmpty())
            glossary.problems.append(QStringLiteral("line %1: %2").arg(number).arg(row));
        else
            glossary.rules.append(rule);
    }
    return glossary;
}

QSet<QString> keptWords(const QString& code)
{
    QSet<QString> words;
    for (const QString& row : textLines(PINWELL_TRANSLATIONS_DIR "/glossary/kept-words.tsv")) {
        if (row.startsWith(u'#'))
            continue;
        const QStringList cells = row.split(u'\t');
        if (cells.size() < 2)
            continue;
        const QStringList languages = cells[1].split(u' ', Qt::SkipEmptyParts);
        if (languages.contains(QStringLiteral("*")) || languages.contains(code))
            words.insert(cells[0].trimmed().toLower());
    }
    return words;
}

} // namespace pinwell::test
