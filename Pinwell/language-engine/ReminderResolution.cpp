#include "Pinwell/language-engine/ReminderResolution.h"

#include "Pinwell/language-engine/IcuCalendar.h"
#include "Pinwell/language-engine/ProjectionTables.h"
#include "Pinwell/language-engine/Regex.h"
#include "Pinwell/language-engine/TextTools.h"
#include "Pinwell/model/JsonCoding.h"

#include <cmath>

namespace pinwell {
namespace {

using Result = SandboxNaturalLanguageReminderResult;

const QString monthAlternatives = QStringLiteral(
    "january|february|march|april|may|june|july|august|september|october|november|december");
const QString weekdayAlternatives =
    QStringLiteral("sunday|monday|tuesday|wednesday|thursday|friday|saturday");
const QString amountAlternatives = QStringLiteral(
    "\\d+(?:\\.\\d+)?|a|an|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|"
    "thirty|ninety");
const QString clockPhrase =
    QStringLiteral("\\bat\\s+(noon|midnight|\\d{1,2}(?::\\d{2})?\\s*(?:am|pm)?)\\b");

std::optional<RegexMatch> firstMatchGroups(const QString& pattern, const QString& text)
{
    return Regex::cached(pattern).firstMatch(text);
}

bool matches(const QString& pattern, const QString& text)
{
    return firstMatchGroups(pattern, text).has_value();
}

QString normalised(const QString& projection)
{
    QString t = text::lowercased(projection);
    t.replace(QStringLiteral("the day after today"), QStringLiteral("tomorrow"));
    t = Regex::cached(QStringLiteral("\\b([ap])\\s*\\.\\s*m\\.?"))
            .replace(t, [](const RegexMatch& m) { return m.group(1) + "m"; });
    t = Regex::cached(QStringLiteral("[,!?;]|\\.(?!\\d)")).replace(t, QStringLiteral(" "));
    t = Regex::cached(QStringLiteral("\\s+")).replace(t, QStringLiteral(" "));
    return text::trimmed(t);
}

bool isIncomplete(const QString& t)
{
    return matches(QStringLiteral("\\b(?:at|in)\\s*$|\\b(?:later|sometime)\\b|\\bat\\s+\\d{1,2}(?::"
                                  "\\d{2})?\\s+[ap]$|\\bat\\s+\\d{1,2}:\\d?$"),
                   t);
}

bool hasCompetingAnchors(const QString& t)
{
    const QString pattern = "\\b(?:" + amountAlternatives +
                            ")\\s+(?:minutes?|hours?|days?)\\b|\\b(?:today|tomorrow|tonight|" +
                            weekdayAlternatives + "|" + monthAlternatives + ")\\b";
    return Regex::cached(pattern).countMatches(t) >= 2 ||
           Regex::cached(QStringLiteral("\\bat\\s+(?:noon|midnight|\\d)")).countMatches(t) >= 2;
}

std::optional<double> amountValue(const QString& word)
{
    if (auto number = text::decimalNumber(word))
        return number;
    static const QHash<QString, double> words = {
        {"a", 1},       {"an", 1},      {"one", 1},     {"two", 2},     {"three", 3}, {"four", 4},
        {"five", 5},    {"six", 6},     {"seven", 7},   {"eight", 8},   {"nine", 9},  {"ten", 10},
        {"eleven", 11}, {"twelve", 12}, {"thirty", 30}, {"ninety", 90},
    };
    auto it = words.find(word);
    return it == words.end() ? std::nullopt : std::optional<double>(*it);
}

std::optional<Result> relativeTime(const QString& t, const QString& original, const QDateTime& now)
{
    const auto m =
        firstMatchGroups("\\bin\\s+(" + amountAlternatives + ")\\s+(minutes?|hours?|days?)\\b", t);
    if (!m)
        return std::nullopt;
    const auto amount = amountValue(m->group(1));
    if (!amount || !std::isfinite(*amount) || *amount <= 0 || *amount > 100000)
        return Result::invalidReminderRequest();
    const QString unit = m->group(2);
    const double seconds = unit.startsWith("minute") ? 60 : unit.startsWith("hour") ? 3600 : 86400;
    const qint64 ms = qint64(std::llround(*amount * seconds * 1000));
    return Result{Result::Suggestion{original, now.addMSecs(ms)}};
}

int weekdayIndex(const QString& phrase)
{
    static const QStringList names = weekdayAlternatives.split('|');
    for (int i = 0; i < names.size(); ++i) {
        if (phrase.endsWith(names[i]))
            return i;
    }
    return -1;
}

int monthNumber(const QString& phrase)
{
    for (int i = 0; i < projection::englishMonths.size(); ++i) {
        if (phrase.startsWith(projection::englishMonths[i] + " "))
            return i + 1;
    }
    return 0;
}

// The day a day phrase names, or a failure result.
std::variant<QDateTime, Result> dayOfPhrase(const QString& d, const QDateTime& today,
                                            const QDateTime& now, const IcuCalendar& calendar)
{
    if (d == "day after tomorrow")
        return calendar.addingDays(today, 2);
    if (d == "tomorrow")
        return calendar.addingDays(today, 1);
    if (const int w = weekdayIndex(d); w >= 0) {
        QDateTime base = today;
        if (d.startsWith("next ")) {
            const int back = (calendar.weekday(today) - calendar.firstWeekday() + 7) % 7;
            const QDateTime weekStart = calendar.startOfDay(calendar.addingDays(today, -back));
            if (weekStart.isValid())
                base = calendar.addingDays(weekStart, 7);
        }
        const int k = calendar.weekday(base);
        return calendar.addingDays(base, ((w - (k - 1)) % 7 + 7) % 7);
    }
    if (const int month = monthNumber(d); month > 0) {
        const auto dayMatch = firstMatchGroups(QStringLiteral("\\s+(\\d{1,2})"), d);
        const auto dayNumber = dayMatch ? text::integerNumber(dayMatch->group(1)) : std::nullopt;
        int year = calendar.yearOf(now);
        if (const auto y = firstMatchGroups(QStringLiteral("\\s+(\\d{4})$"), d)) {
            const auto parsed = text::integerNumber(y->group(1));
            year = parsed ? int(*parsed) : year;
        }
        const auto date =
            dayNumber ? calendar.date(now, year, month, int(*dayNumber)) : std::nullopt;
        if (!date)
            return Result::invalidReminderRequest();
        return *date;
    }
    return today;
}

// "09:30" is a 24-hour time; a zero of another script counts too.
bool startsWithZero(const QString& digits)
{
    return !digits.isEmpty() && text::integerNumber(digits.left(1)) == qint64(0);
}

Result clockOnDay(const QString& t, const QDateTime& day, const QString& original,
                  const QDateTime& now, const IcuCalendar& calendar)
{
    const auto clock = firstMatchGroups(clockPhrase, t);
    const QString c = text::trimmed(clock->group(1));
    int hour = 0;
    int minute = 0;
    if (c == "noon") {
        hour = 12;
    } else if (c != "midnight") {
        const auto parts =
            firstMatchGroups(QStringLiteral("^(\\d{1,2})(?::(\\d{2}))?\\s*(am|pm)?$"), c);
        const auto h = parts ? text::integerNumber(parts->group(1)) : std::nullopt;
        if (!h)
            return Result::plainNote();
        const auto m = parts->took(2) ? text::integerNumber(parts->group(2)) : qint64(0);
        if (!m || *h > 23 || *m > 59)
            return Result::invalidReminderRequest();
        hour = int(*h);
        minute = int(*m);
        const QString meridiem = parts->group(3);
        if (meridiem.isEmpty()) {
            const bool zeroPadded = startsWithZero(parts->group(1)) && parts->took(2);
            if (hour >= 1 && hour <= 12 && !zeroPadded)
                return Result{Result::NeedsMeridiem{day, hour, minute}};
        } else {
            if (hour == 0 || hour > 12)
                return Result::invalidReminderRequest();
            hour = (meridiem == "pm" ? 12 : 0) + (hour == 12 ? 0 : hour);
        }
    }
    const auto date = calendar.wallTime(day, hour, minute);
    if (!date)
        return Result::invalidReminderRequest();
    if (*date > now)
        return Result{Result::Suggestion{original, *date}};
    return Result::pastTime();
}

} // namespace

static Result resolveAnyDate(const QString& projection, const QString& original,
                             const QDateTime& now, const ReminderCalendar& reminderCalendar)
{
    const bool monthDate =
        matches("\\b(?:" + monthAlternatives + ")\\s+\\d", text::lowercased(projection));
    const IcuCalendar calendar(reminderCalendar, monthDate);
    if (!calendar.isValid() || !now.isValid())
        return Result::invalidReminderRequest();

    const QString t = normalised(projection);
    if (isIncomplete(t))
        return Result::plainNote();
    if (hasCompetingAnchors(t))
        return Result::invalidReminderRequest();
    if (auto relative = relativeTime(t, original, now))
        return *relative;

    const QDateTime today = calendar.startOfDay(now);
    const bool hasClock = matches(clockPhrase, t);
    const auto dayPhrase = firstMatchGroups(
        "\\b(day after tomorrow|today|tomorrow|tonight|(?:(?:this|next)\\s+)?(?:" +
            weekdayAlternatives + ")|(?:" + monthAlternatives +
            ")\\s+\\d{1,2}(?:st|nd|rd|th)?(?:\\s+\\d{4})?|morning|afternoon|evening)\\b",
        t);
    if (!dayPhrase)
        return hasClock ? clockOnDay(t, today, original, now, calendar) : Result::plainNote();

    const QString d = dayPhrase->group(1);
    const auto chosen = dayOfPhrase(d, today, now, calendar);
    if (const auto* failure = std::get_if<Result>(&chosen))
        return *failure;
    const QDateTime day = std::get<QDateTime>(chosen);
    if (hasClock)
        return clockOnDay(t, day, original, now, calendar);

    QString expression = d;
    if (const auto part = firstMatchGroups(QStringLiteral("\\b(morning|afternoon|evening)\\b"), t);
        part && part->group(1) != d)
        expression += " " + part->group(1);
    if (day < today)
        return Result::pastTime();
    return Result{Result::NeedsTime{day, expression}};
}

// A date outside the years 1 to 9999 (December 31 9999 late in the evening west of Greenwich is
// already the year 10000) is one no cue can keep: the request is refused as invalid.
Result ReminderResolution::resolve(const QString& projection, const QString& original,
                                   const QDateTime& now, const ReminderCalendar& reminderCalendar)
{
    Result result = resolveAnyDate(projection, original, now, reminderCalendar);
    const QDateTime* date = std::visit(
        [](auto& value) -> const QDateTime* {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Result::Reminder> ||
                          std::is_same_v<T, Result::Suggestion>)
                return &value.date;
            else if constexpr (std::is_same_v<T, Result::NeedsTime> ||
                               std::is_same_v<T, Result::NeedsMeridiem>)
                return &value.day;
            else
                return nullptr;
        },
        result.value);
    if (date && !isStorableDate(*date))
        return Result::invalidReminderRequest();
    return result;
}

} // namespace pinwell
