#pragma once

#include <QString>
#include <QStringView>
#include <limits>
#include <optional>

// Text rules shared by the model. Place texts end up inside stored keys, so every rule here must
// give the same result for the same input on every run and in every version.
namespace pinwell::text {

// White space and line ends as trimmed from both ends of user and place texts: every space
// separator (Zs), tab, U+000A to U+000D, U+0085, U+2028 and U+2029.
bool isWhitespaceOrNewline(char32_t c);

// What the regular-expression class "\s" matches: tab, line feed, form feed, carriage return and
// every separator (Zs, Zl, Zp).
bool isRegexSpace(char32_t c);

QString trimmed(QStringView s);
std::optional<QString> trimmedIfPresent(const std::optional<QString>& s);
// The trimmed text, or nothing when it trims to empty (or was absent).
std::optional<QString> trimmedNonEmpty(const std::optional<QString>& s);

// Splits at every white-space or line-end character, drops empty pieces and joins with one space.
QString collapsedWords(QStringView s);

// Replaces every run of "\s" characters with one space.
QString collapsedRegexSpaces(QStringView s);

// Case folding plus removal of diacritical marks (nonspacing marks after canonical
// decomposition), recomposed to NFC. `turkic` folds dotted and dotless i the Turkish way.
QString foldCaseAndDiacritics(QStringView s, bool turkic = false);

// Unicode default lower-casing (locale "en_US_POSIX", which has no special rules).
QString lowercasedPosix(QStringView s);

// Whether the user's current locale folds case the Turkic way (Turkish, Azerbaijani).
bool currentLocaleIsTurkic();

// Case- and diacritic-insensitive containment in the current locale. An empty needle is not
// contained anywhere.
bool localizedStandardContains(QStringView haystack, QStringView needle);

// Canonical Unicode equivalence: equal after NFC normalisation.
bool sameText(const QString& a, const QString& b);
bool sameText(const std::optional<QString>& a, const std::optional<QString>& b);
// The NFC form: sameText(a, b) exactly when canonicalText(a) == canonicalText(b). A text
// already in that form is returned shared, not copied.
QString canonicalText(const QString& s);

// Orders texts by Unicode code point (not by UTF-16 code unit).
int compareCodePoints(QStringView a, QStringView b);

// User-perceived characters (extended grapheme clusters). Counting may stop once it exceeds
// `stop` (the answer is then some number above `stop`), so a limit test on a long text costs no
// more than the limit.
qsizetype graphemeCount(QStringView s, qsizetype stop = std::numeric_limits<qsizetype>::max());
// The first `count` user-perceived characters of the text (the whole text when it is shorter).
QString graphemePrefix(const QString& s, qsizetype count);

// Length of the text's UTF-8 form; a lone surrogate counts as the three bytes of U+FFFD.
qsizetype utf8Length(QStringView s);

// Calls `f` with every code point; a lone surrogate is passed as is.
template <typename F> void forEachCodePoint(QStringView s, F&& f)
{
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t u = s[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode())) {
            f(QChar::surrogateToUcs4(u, s[i + 1].unicode()));
            ++i;
        } else {
            f(char32_t(u));
        }
    }
}

} // namespace pinwell::text
