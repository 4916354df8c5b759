/*
 * Turns dates typed in digits into an English month name, a day and, where there is one, a year.
 * The month and day order of a locale comes from the pattern of ICU's short date format, and the
 * caller passes that answer on to the rewriting. Whole dates go through three passes, year-first,
 * dotted and slashed, each working on the output of the one before. A day without its month is a
 * separate rewrite that needs the current year, month and day. Both rewrites are templates, so
 * plain and traced text follow the same rules.
 */
#include "Pinwell/language-engine/NumericDates.h"

#include "Pinwell/language-engine/BoundedCache.h"
#include "Pinwell/language-engine/ProjectionTables.h"
#include "Pinwell/language-engine/Regex.h"
#include "Pinwell/language-engine/TextTools.h"

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>

namespace pinwell {
namespace {

struct NumericDatePatterns {
    // The backreference \2 demands the same separator twice: "2026-12-25" matches, "2026-12/25"
    // does not. The final lookahead still allows a full stop that ends a sentence.
    Regex yearFirst = Regex::compile(
        QStringLiteral("(?<![\\d./-])(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})(?![\\d/-]|\\.\\d)"));
    // A two-digit year does not fit: in "25.12.26" the digit after the second dot fails the
    // lookahead. The \s{1,4} is bounded because ICU refuses a lookbehind of unlimited length.
    Regex dotted = Regex::compile(QStringLiteral(
        "(?<![\\d./-])(?<!\\bat\\s{1,4})(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})?(?![\\d/-]|\\.\\d)"));
    Regex slashed = Regex::compile(QStringLiteral(
        "(?<![\\d./-])(\\d{1,2})/(\\d{1,2})(?:/(\\d{4}|\\d{2}))?(?![\\d/-]|\\.\\d)"));
    // One alternative per language; each names the day in its own group.
    Regex dayOfMonth = Regex::compile(QStringLiteral(
        "(?<!\\p{L})(?:on\\s+)?the\\s+(\\d{1,2})(?:st|nd|rd|th)(?=\\s*(?:$|at\\b|[,.;!?]))"
        "|(?<!\\p{L})el\\s+(?:d[ií]a\\s+)?(\\d{1,2})(?=\\s*(?:$|at\\b|[,.;!?]))"
        "|(?<!\\p{L})le\\s+(\\d{1,2})(?:er)?(?=\\s*(?:$|at\\b|[,.;!?]))"
        "|(?<!\\p{L})am\\s+(\\d{1,2})\\.(?=\\s*(?:$|at\\b|[,;!?]))"
        "|(?<!\\p{L})(?:tanggal|tgl\\.?)\\s*(\\d{1,2})(?![\\d.:/])"
        "|(?<!\\p{L})(?:يوم|بتاريخ)\\s+(\\d{1,2})(?![\\d.:/])"
        "|(?<![\\d月])(\\d{1,2})(?:日|号|號)(?=\\s*(?:の|に|的)?\\s*(?:$|at\\b))"));
};

const NumericDatePatterns& numericDatePatterns()
{
    static const NumericDatePatterns instance;
    return instance;
}

// " december 25 2026 ", or the match unchanged when it names no month and day.
QString spelled(const RegexMatch& m, int month, int day, const QString& year)
{
    // This checks ranges, not the calendar: "2026-13-05" stays as typed, while "2026-02-31"
    // becomes "february 31 2026".
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return m.group(0);
    QString out = " " + projection::englishMonths[month - 1] + " " + QString::number(day) + " ";
    if (!year.isEmpty())
        out += (year.size() == 2 ? "20" + year : year) + " ";
    return out;
}

} // namespace

bool NumericDates::monthFirst(const QByteArray& localeId)
{
    static BoundedCache<QByteArray, bool> known(16);
    if (const auto cached = known.value(localeId))
        return *cached;
    // Stays false, meaning day first, when ICU yields no SimpleDateFormat; that answer is cached
    // as well.
    bool first = false;
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(
        icu::DateFormat::kShort, icu::Locale(localeId.isEmpty() ? "en_US" : localeId.constData())));
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get())) {
        icu::UnicodeString pattern;
        simple->toPattern(pattern);
        const int32_t month = pattern.indexOf(u'M');
        const int32_t day = pattern.indexOf(u'd');
        // "M/d/yy" has M at 0 and d at 2, so the month is first; "dd.MM.yy" has them at 3 and 0.
        first = month >= 0 && day >= 0 && month < day;
    }
    known.insert(localeId, first);
    return first;
}

namespace {

template <typename Text> Text spelledOutIn(const Text& lowered, bool monthFirst)
{
    const NumericDatePatterns& p = numericDatePatterns();
    Text t = p.yearFirst.replace(lowered, [](const RegexMatch& m) {
        return spelled(m, text::dateNumber(m.group(3)), text::dateNumber(m.group(4)), m.group(1));
    });
    t = p.dotted.replace(t, [](const RegexMatch& m) {
        return spelled(m, text::dateNumber(m.group(2)), text::dateNumber(m.group(1)), m.group(3));
    });
    return p.slashed.replace(t, [monthFirst](const RegexMatch& m) {
        const int a = text::dateNumber(m.group(1));
        const int b = text::dateNumber(m.group(2));
        // A second number above 12 can only be a day, so "12/25" is month first everywhere.
        // "25/12" is day first everywhere, and "3/4" follows the locale.
        const bool aIsMonth = b > 12 || (a <= 12 && monthFirst);
        return aIsMonth ? spelled(m, a, b, m.group(3)) : spelled(m, b, a, m.group(3));
    });
}

template <typename Text>
Text daysOfMonthSpelledOutIn(const Text& lowered, int year, int month, int today)
{
    return numericDatePatterns().dayOfMonth.replace(lowered, [=](const RegexMatch& m) {
        int group = 1;
        // The loop has no upper bound: it relies on each alternative of dayOfMonth having exactly
        // one capturing group. A new alternative must bring its own.
        while (!m.took(group))
            ++group;
        const int day = text::dateNumber(m.group(group));
        if (day < 1 || day > 31) // no day of any month, as "13月5日" is none of any year
            return QStringLiteral(" january 99 ");
        // Today itself has not passed. With today 20 December 2026, "the 20th" stays in december
        // 2026 and "the 5th" becomes "january 5 2027".
        const bool passed = day < today;
        const int coming = passed ? month % 12 + 1 : month;
        const int itsYear = passed && month == 12 ? year + 1 : year;
        return " " + projection::englishMonths[coming - 1] + " " + QString::number(day) + " " +
               QString::number(itsYear) + " ";
    });
}

} // namespace

QString NumericDates::spelledOut(const QString& lowered, bool monthFirst)
{
    return spelledOutIn(lowered, monthFirst);
}

TracedText NumericDates::spelledOut(const TracedText& lowered, bool monthFirst)
{
    return spelledOutIn(lowered, monthFirst);
}

QString NumericDates::daysOfMonthSpelledOut(const QString& lowered, int year, int month, int today)
{
    return daysOfMonthSpelledOutIn(lowered, year, month, today);
}

TracedText NumericDates::daysOfMonthSpelledOut(const TracedText& lowered, int year, int month,
                                               int today)
{
    return daysOfMonthSpelledOutIn(lowered, year, month, today);
}

} // namespace pinwell
