#pragma once

#include "CatalogFixture.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace pinwell::test {

// One rule of a language's glossary (Resources/Translations/glossary/<code>.tsv): in the lines
// whose English key names `terms`, the catalog writes `word` and never one of `ruledOut`, except
// in the lines whose keys `exceptIn` lists.
struct GlossaryRule {
    QStringList terms;
    QString word;
    QStringList ruledOut;
    QString why;
    QSet<QString> exceptIn;
    int line = 0;
};

struct Glossary {
    QList<GlossaryRule> rules;
    QStringList problems; // rows that do not have the glossary's form
};

Glossary readGlossary(const QString& code);

// Whether a form of a glossary (a term, a word or a variant) appears in a text. Letter case is
// ignored; a form that begins or ends with a Latin letter stands as a whole word there, unless it
// ends in "*" (then it is the start of a word); "…" between two marks stands for any text, so
// "“…”" is a pair of quotes around something.
bool formAppears(const QString& form, const QString& text);

// The variants a rule rules out that a text uses, where the chosen word itself does not hold
// them ("建置版本" holds "版本").
QStringList ruledOutFormsIn(const GlossaryRule& rule, const QString& text);

// Whether a rule covers the line of this English key.
bool ruleCovers(const GlossaryRule& rule, const QString& key);

// The words that read the same in English and in this language (names, "OK", loanwords the
// language uses), from glossary/kept-words.tsv.
QSet<QString> keptWords(const QString& code);

} // namespace pinwell::test
