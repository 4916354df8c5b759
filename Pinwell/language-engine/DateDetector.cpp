#include "Pinwell/language-engine/DateDetector.h"

#include "Pinwell/language-engine/ProjectionTables.h"
#include "Pinwell/language-engine/Regex.h"
#include "Pinwell/language-engine/TextTools.h"

namespace pinwell {
namespace {

QString monthNames()
{
    QStringList names = projection::englishMonths;
    names << "jan"
          << "feb"
          << "mar"
          << "apr"
          << "jun"
          << "jul"
          << "aug"
          << "sep"
          << "sept"
          << "oct"
          << "nov"
          << "dec"
          << "févr"
          << "janv"
          << "avr"
          << "juil"
          << "déc"
          << "ene"
          << "abr"
          << "dic"
          << "okt"
          << "dez"
          << "agu";
    for (const QStringList& foreign : projection::foreignMonthNames)
        names << foreign;
    names.removeDuplicates();
    return alternativesPattern(names);
}

// Day words and weekday names written with letters (matched as whole words).
QString dayWordsWithLetters()
{
    QStringList words = {"today",     "tomorrow", "tonight", "sunday",   "monday", "tuesday",
                         "wednesday", "thursday", "friday",  "saturday", "mon",    "tue",
                         "tues",      "wed",      "thu",     "thur",     "thurs",  "fri"};
    for (const auto& [key, value] : projection::dayWords) {
        if (!text::containsScalarIn(key, 0x3000, 0x9FFF))
            words << key;
    }
    words.removeDuplicates();
    return alternativesPattern(words);
}

// Chinese and Japanese day words and weekdays (no word boundaries in those scripts).
QString cjkDayWords()
{
    QStringList words = {"周一",   "周二",   "周三",   "周四",   "周五",   "周六",   "周日",
                         "周天",   "週一",   "週二",   "週三",   "週四",   "週五",   "週六",
                         "週日",   "礼拜一", "礼拜二", "礼拜三", "礼拜四", "礼拜五", "礼拜六",
                         "礼拜天", "禮拜一", "禮拜二", "禮拜三", "禮拜四", "禮拜五", "禮拜六",
                         "禮拜天", "星期天", "月曜",   "火曜",   "水曜",   "木曜",   "金曜",
                         "土曜",   "日曜"};
    for (const auto& [key, value] : projection::dayWords) {
        if (text::containsScalarIn(key, 0x3000, 0x9FFF))
            words << key;
    }
    words.removeDuplicates();
    return alternativesPattern(words);
}

QString clockTime()
{
    return QStringLiteral(
        "(?:(?<![\\d:])\\d{1,2}:\\d{2}(?![\\d:])"
        "|(?<!\\d)\\d{1,2}\\s*(?:a\\.?m\\.?|p\\.?m\\.?|uhr|h(?:\\d{2})?|heures?)(?!\\p{L})"
        "|(?<!\\p{L})(?:at|à|um|a las|a la|jam|pukul|الساعة|الساعه)\\s*\\d{1,2}(?!\\d)"
        "|(?<!\\d)\\d{1,2}\\s*(?:時|时|点|點)|(?<!\\p{L})(?:noon|midnight|midi|minuit|mediodía|"
        "medianoche|mittag|mitternacht)(?!\\p{L}))");
}

struct DatePatterns {
    Regex yearFirst = Regex::compile(
        QStringLiteral("(?<![\\d.:/-])(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?![\\d])"));
    Regex dayOrMonthFirst = Regex::compile(
        QStringLiteral("(?<![\\d.:/-])(\\d{1,2})([-/.])(\\d{1,2})\\2(\\d{4}|\\d{2})(?![\\d])"));
    Regex dottedDayMonth =
        Regex::compile(QStringLiteral("(?<![\\d.:/-])(\\d{1,2})\\.(\\d{1,2})\\.(?![\\d.])"));
    Regex cjkMonthDay =
        Regex::compile(QStringLiteral("(\\d{1,2})\\s*月\\s*(\\d{1,2})\\s*[日号號]"));
    Regex dayThenMonth = Regex::compile(
        "(?<![\\p{L}\\d])(\\d{1,2})(?:st|nd|rd|th|er|e|º|\\.)?\\s*(?:de\\s+|of\\s+)?(?:" +
            monthNames() + ")(?!\\p{L})",
        Regex::caseInsensitive);
    Regex monthThenDay = Regex::compile("(?<!\\p{L})(?:" + monthNames() +
                                            ")\\.?\\s+(\\d{1,2})(?:st|nd|rd|th)?(?![\\d:])",
                                        Regex::caseInsensitive);
    Regex dayWithTime;

    DatePatterns()
    {
        const QString day =
            "(?:(?<!\\p{L})(?:" + dayWordsWithLetters() + ")(?!\\p{L})|(?:" + cjkDayWords() + "))";
        const QString time = clockTime();
        dayWithTime =
            Regex::compile(day + "[^\\n]{0,25}?" + time + "|" + time + "[^\\n]{0,25}?" + day,
                           Regex::caseInsensitive);
    }
};

const DatePatterns& datePatterns()
{
    static const DatePatterns instance;
    return instance;
}

bool isMonthDay(int month, int day)
{
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

template <typename Valid> bool anyMatch(const Regex& regex, const QString& text, Valid valid)
{
    for (const RegexMatch& match : regex.allMatches(text)) {
        if (valid(match))
            return true;
    }
    return false;
}

} // namespace

bool DateDetector::containsDate(const QString& text)
{
    const DatePatterns& p = datePatterns();
    auto group = [](const RegexMatch& m, int g) { return text::dateNumber(m.group(g)); };
    return anyMatch(p.yearFirst, text,
                    [&](const RegexMatch& m) { return isMonthDay(group(m, 2), group(m, 3)); }) ||
           anyMatch(p.dayOrMonthFirst, text,
                    [&](const RegexMatch& m) {
                        const int a = group(m, 1);
                        const int b = group(m, 3);
                        return isMonthDay(b, a) || isMonthDay(a, b);
                    }) ||
           anyMatch(p.dottedDayMonth, text,
                    [&](const RegexMatch& m) { return isMonthDay(group(m, 2), group(m, 1)); }) ||
           anyMatch(p.cjkMonthDay, text,
                    [&](const RegexMatch& m) { return isMonthDay(group(m, 1), group(m, 2)); }) ||
           anyMatch(p.dayThenMonth, text,
                    [&](const RegexMatch& m) { return isMonthDay(1, group(m, 1)); }) ||
           anyMatch(p.monthThenDay, text,
                    [&](const RegexMatch& m) { return isMonthDay(1, group(m, 1)); }) ||
           p.dayWithTime.contains(text);
}

} // namespace pinwell
