#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace pinwell {

// A number to put into a count message, with the fraction digits it is shown with ("0.50" has
// two), which decide its plural form as much as its value does ("1.00 seconds").
struct CountNumber {
    double value = 0;
    int fractionDigits = 0;

    static CountNumber whole(qint64 n) { return {double(n), 0}; }
    // A number as a catalog template captured it: digits of any script, at most one "." or ","
    // between them; nothing when the text is no such number.
    static std::optional<CountNumber> read(const QString& text);
};

// A count message is a translation that says a number with the words that agree with it, in
// ICU's message syntax: "{0, plural, one {# cue} other {# cues}}", in Arabic with the forms zero,
// one, two, few, many and other, and "=1 {…}" for a sentence of its own about exactly one. A
// message without "plural" is a count message with one form ("付箋{0}枚").
namespace count_message {

// Whether `text` chooses among plural forms.
bool isPlural(const QString& text);

// `message` with `number` put in as the locale `localeIdentifier` writes it, its plural form
// chosen by that locale's rules. Numbers are written in the locale's digits, without grouping
// separators. Nothing when the message is not well formed.
std::optional<QString> formatted(const QString& message, CountNumber number,
                                 const QString& localeIdentifier);

// The message's form for "other" numbers as a template with "{0}" where the number goes: what
// a plain lookup of a count key shows, so that the message syntax never reaches the screen.
QString otherForm(const QString& message);

// Each form of the message as a template ("{0} Hinweis", "{0} Hinweise"), in the order the
// message gives them: the words a reader meets, without the message syntax.
QStringList forms(const QString& message);

} // namespace count_message

} // namespace pinwell
