#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// Small Unicode helpers shared by the language engine. "Characters" are grapheme clusters, as a
// reader counts them; positions and lengths named "units" are UTF-16 code units.
namespace pinwell::text {

QString lowercased(const QString& text); // full Unicode lower-case mapping, no locale
qsizetype characterCount(QStringView text);
QString dropFirstCharacters(const QString& text, qsizetype count);
QString dropLastCharacters(const QString& text, qsizetype count);

bool isSpaceOrNewline(char32_t scalar);
bool isSpaceUnit(char16_t unit); // a surrogate is never white space
QString trimmed(const QString& text);
// Trims the given characters, and white space too when `andWhiteSpace` is set, from both ends.
QString trimmedOf(const QString& text, QStringView characters, bool andWhiteSpace = false);
QStringList words(const QString& text); // split at white space, empty parts dropped

// Canonically equivalent comparison of a text's start or end with an entry of a word list.
bool startsWith(const QString& text, const QString& entry);
bool endsWith(const QString& text, const QString& entry);

bool containsScalarIn(QStringView text, char32_t first, char32_t last);
bool isLatinOnly(QStringView text); // every scalar at most U+02FF

// Numbers written with decimal digits of any script (ASCII, Arabic-Indic, Devanagari, ...).
// The whole text must be digits, with one optional decimal point for `decimalNumber`.
std::optional<double> decimalNumber(QStringView text);
std::optional<qint64> integerNumber(QStringView text);
// A day, month or year written in digits: its value, or -1 past four digits or when not a number.
int dateNumber(QStringView text);

// Case-, diacritic- and width-insensitive comparison form of a text.
QString foldedForComparison(const QString& text);

} // namespace pinwell::text
