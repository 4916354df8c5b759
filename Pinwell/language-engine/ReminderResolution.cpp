#include "Pinwell/language-engine/ReminderResolution.h"

#include "Pinwell/language-engine/IcuCalendar.h"
#include "Pinwell/language-engine/NumericDates.h"
#include "Pinwell/language-engine/ProjectionTables.h"
#include "Pinwell/language-engine/Regex.h"
#include "Pinwell/language-engine/TextTools.h"
#include "Pinwell/model/JsonCoding.h"

#include <cmath>

namespace pinwell {
namespace {

using Result = NaturalLanguageReminderResult;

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

const QString relativePattern =
    "\\bin\\s+(" + amountAlternatives + ")\\s+(minutes?|hours?|days?)\\b";
const QString dayPattern =
    "\\b(day after tomorrow|today|tomorrow|tonight|(?:(?:this|next)\\s+)?(?:" +
    weekdayAlternatives + ")|(?:" + monthAlternatives +
    ")\\s+\\d{1,2}(?:st|nd|rd|th)?(?:\\s+\\d{4})?)\\b";
const QString partOfDayPattern = QStringLiteral("\\b(morning|afternoon|evening)\\b");

// "in 1 hour and 30 minutes", "in an hour and a half": one span of minutes.
TracedText hoursAndMinutes(const TracedText& t)
{
    if (!t.contains(QStringLiteral("hour")))
        return t;
    return Regex::cached("\\bin\\s+(" + amountAlternatives +
                         ")\\s+hours?\\s+(?:and\\s+)?(?:(a\\s+half)|(\\d{1,2})\\s+minutes?)\\b")
        .replace(t, [](const RegexMatch& m) {
            const auto hours = amountValue(m.group(1));
            const auto minutes = m.took(2) ? 30 : text::integerNumber(m.group(3)).value_or(0);
            if (!hours || !std::isfinite(*hours) || *hours > 100000)
                return m.group(0);
            return "in " + QString::number(*hours * 60 + double(minutes), 'g', 12) + " minutes";
        });
}

TracedText normalised(const TracedText& projection)
{
    TracedText t = projection.lowercased().replaced(QStringLiteral("the day after today"),
                                                    QStringLiteral("tomorrow"));
    t = Regex::cached(QStringLiteral("\\b([ap])\\s*\\.\\s*m\\.?"))
            .replace(t, [](const RegexMatch& m) { return m.group(1) + "m"; });
    t = Regex::cached(QStringLiteral("[,!?;]|\\.(?!\\d)")).replace(t, QStringLiteral(" "));
    t = Regex::cached(QStringLiteral("\\s+")).replace(t, QStringLiteral(" "));
    // "after tomorrow" keeps its "after"; "3 days from now" is "in 3 days".
    if (t.contains(QStringLiteral("after tomorrow")))
        t = Regex::cached(QStringLiteral("(?<!\\bday\\s)\\bafter\\s+tomorrow\\b"))
                .replace(t, QStringLiteral("day after tomorrow"));
    if (t.contains(QStringLiteral("from now")))
        t = Regex::cached("\\b(" + amountAlternatives +
                          ")\\s+(minutes?|hours?|days?)\\s+from\\s+now\\b")
                .replace(t,
                         [](const RegexMatch& m) { return "in " + m.group(1) + " " + m.group(2); });
    t = hoursAndMinutes(t);
    // "at 7.30" is half past seven, as many languages write it.
    t = Regex::cached(QStringLiteral("\\b(at \\d{1,2})\\.(?=\\d{1,2}(?!\\d))"))
            .replace(t, [](const RegexMatch& m) { return m.group(1) + ":"; });
    return t.trimmed();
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

// "in 2 hours": a span of elapsed time, or, with a clock time, the day so many calendar days
// ahead ("in 2 days at 5pm"). Minutes and hours, or part of a day, leave no day for a clock time:
// two times are named.
struct Relative {
    double amount = 0;
    double seconds = 0;
    bool wholeDays() const { return seconds == 86400 && amount == std::floor(amount); }
};

std::optional<std::variant<Relative, Result>> relativeSpan(const QString& t)
{
    const auto m = firstMatchGroups(relativePattern, t);
    if (!m)
        return std::nullopt;
    const auto amount = amountValue(m->group(1));
    if (!amount || !std::isfinite(*amount) || *amount <= 0 || *amount > 100000)
        return Result::invalidReminderRequest();
    const QString unit = m->group(2);
    const double seconds = unit.startsWith("minute") ? 60 : unit.startsWith("hour") ? 3600 : 86400;
    return Relative{*amount, seconds};
}

// Weeks, months and years are no unit of this grammar; with a clock time they would leave it on
// today.
bool hasRelativeWithoutUnit(const QString& t)
{
    return matches(
        "\\b(?:in|after)\\s+(?:" + amountAlternatives + ")\\s+(?:weeks?|months?|years?)\\b", t);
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
        if (!dayNumber)
            return Result::invalidReminderRequest();
        const auto y = firstMatchGroups(QStringLiteral("\\s+(\\d{4})$"), d);
        const auto written = y ? text::integerNumber(y->group(1)) : std::nullopt;
        const int year = written ? int(*written) : calendar.yearOf(now);
        const auto date = calendar.date(now, year, month, int(*dayNumber));
        if (!date)
            return Result::invalidReminderRequest();
        // A date without a year that is already over this year is the one of next year, as a
        // weekday name means the coming one.
        if (!y && *date < today) {
            if (const auto next = calendar.date(now, year + 1, month, int(*dayNumber)))
                return *next;
        }
        return *date;
    }
    return today;
}

// "09:30" is a 24-hour time; a zero of another script counts too.
bool startsWithZero(const QString& digits)
{
    return !digits.isEmpty() && text::integerNumber(digits.left(1)) == qint64(0);
}

// `night` is set when the text names tonight or an evening: the small hours then belong to the
// night that follows the day, so "tonight at midnight" is the midnight ahead.
Result clockOnDay(const QString& t, const QDateTime& day, bool night, const QString& original,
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
    const QDateTime onDay = night && hour < 6 ? calendar.addingDays(day, 1) : day;
    const auto date = calendar.wallTime(onDay, hour, minute);
    if (!date)
        return Result::invalidReminderRequest();
    if (*date > now)
        return Result{Result::Suggestion{original, *date}};
    return Result::pastTime();
}

} // namespace

static Result resolveAnyDate(const TracedText& projection, const QString& original,
                             const QDateTime& now, const ReminderCalendar& reminderCalendar)
{
    TracedText lowered = projection.lowercased();
    // A date written in digits is read only next to a clock time: alone it may as well be a
    // version, a fraction or a section number, and it stays a plain note.
    if (matches(QStringLiteral("\\bat\\s+(?:noon|midnight|\\d)"), lowered.text())) {
        lowered =
            NumericDates::spelledOut(lowered, NumericDates::monthFirst(reminderCalendar.localeId));
        const IcuCalendar gregorian(reminderCalendar, true);
        if (gregorian.isValid() && now.isValid()) {
            const IcuCalendar::Day today = gregorian.dayOf(now);
            lowered =
                NumericDates::daysOfMonthSpelledOut(lowered, today.year, today.month, today.day);
        }
    }
    const bool monthDate = matches("\\b(?:" + monthAlternatives + ")\\s+\\d", lowered.text());
    const IcuCalendar calendar(reminderCalendar, monthDate);
    if (!calendar.isValid() || !now.isValid())
        return Result::invalidReminderRequest();

    const TracedText read = normalised(lowered);
    const QString& t = read.text();
    if (isIncomplete(t))
        return Result::plainNote();
    if (hasCompetingAnchors(t))
        return Result::invalidReminderRequest();

    const QDateTime today = calendar.startOfDay(now);
    const auto clock = firstMatchGroups(clockPhrase, t);
    const bool hasClock = clock.has_value();
    if (const auto relative = relativeSpan(t)) {
        if (const auto* failure = std::get_if<Result>(&*relative))
            return *failure;
        const Relative span = std::get<Relative>(*relative);
        if (!hasClock) {
            const qint64 ms = qint64(std::llround(span.amount * span.seconds * 1000));
            return Result{Result::Suggestion{original, now.addMSecs(ms)}};
        }
        if (!span.wholeDays())
            return Result::invalidReminderRequest();
        return clockOnDay(t, calendar.addingDays(today, int(span.amount)), false, original, now,
                          calendar);
    }
    if (hasClock && hasRelativeWithoutUnit(t))
        return Result::invalidReminderRequest();

    // A named day wins over a part of the day, wherever each stands: "afternoon tomorrow".
    const auto anchor = firstMatchGroups(dayPattern, t);
    const auto part = firstMatchGroups(partOfDayPattern, t);
    if (!anchor && !part)
        return hasClock ? clockOnDay(t, today, false, original, now, calendar)
                        : Result::plainNote();

    const QString d = anchor ? anchor->group(1) : part->group(1);
    const auto chosen = dayOfPhrase(d, today, now, calendar);
    if (const auto* failure = std::get_if<Result>(&chosen))
        return *failure;
    const QDateTime day = std::get<QDateTime>(chosen);
    if (hasClock) {
        const bool night = d == "tonight" || (part && part->group(1) == "evening");
        return clockOnDay(t, day, night, original, now, calendar);
    }

    QString expression = d;
    if (part && part->group(1) != d)
        expression += " " + part->group(1);
    if (day < today)
        return Result::pastTime();
    return Result{Result::NeedsTime{day, expression}};
}

// A date outside the years 1 to 9999 (December 31 9999 late in the evening west of Greenwich is
// already the year 10000) is one no cue can keep: the request is refused as invalid.
Result ReminderResolution::read(const TracedText& projection, const QString& original,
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

Result ReminderResolution::resolve(const QString& projection, const QString& original,
                                   const QDateTime& now, const ReminderCalendar& reminderCalendar)
{
    return read(TracedText(projection), original, now, reminderCalendar);
}

} // namespace pinwell
