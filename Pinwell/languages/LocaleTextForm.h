#pragma once

#include <QString>

namespace pinwell {

// How a translated text is written for the locale it is shown in: the digits the catalogs write
// as 0 to 9 take the locale's own digits (Arabic-Indic for Arabic), and in right-to-left text
// every key combination ("Ctrl+,", "Shift+Super+K") is isolated as a left-to-right run, so the
// bidirectional order cannot move its "+" or its punctuation key to the other side.
struct LocaleTextForm {
    // The locale's identifier ("ar", "de-AT"), which counts are formatted in.
    QString localeIdentifier;
    // The locale's digits zero to nine; empty when they are 0 to 9.
    QString digits;
    bool rightToLeft = false;

    static LocaleTextForm of(const QString& localeIdentifier);

    // A catalog translation in this form; its placeholders ("{0}") are kept as they are.
    QString applied(const QString& translation) const;
    // A whole number written 0 to 9 ("15") in the locale's digits; any other text comes back
    // unchanged.
    QString number(const QString& text) const;
    // Each key combination in `text` isolated when the text runs right to left.
    QString isolatingKeyCombinations(const QString& text) const;
    // A path, address or name written left to right, isolated as one such run when the text
    // around it runs right to left ("/pricing" would otherwise show as "pricing/").
    QString leftToRightRun(const QString& text) const;
    // A line cut out of `text` to be laid out on its own: one left-to-right run again when
    // `text` is one (leftToRightRun), else as it is.
    static QString lineOfRun(const QString& text, const QString& line);

    bool operator==(const LocaleTextForm&) const = default;
};

} // namespace pinwell
