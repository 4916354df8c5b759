#include "Pinwell/details/ReminderDateLabel.h"

#include "Pinwell/languages/LocalizedDates.h"

namespace pinwell {

namespace {

// "Today", "Tomorrow" or the month and day (with the year when it is not now's).
QString dayOf(const QDateTime& date, const QDateTime& now, const QTimeZone& timeZone,
              const LanguageStore& store, bool inSentence)
{
    const auto word = [&](const QString& english) {
        return inSentence ? store.lookup(english, QStringLiteral("in a sentence"))
                          : store.lookup(english);
    };
    const QDate day = date.toTimeZone(timeZone).date();
    const QDate today = now.toTimeZone(timeZone).date();
    if (day == today)
        return word(QStringLiteral("Today"));
    if (day == today.addDays(1))
        return word(QStringLiteral("Tomorrow"));
    return localizedDateText(
        date, day.year() == today.year() ? date_skeleton::monthDay : date_skeleton::yearMonthDay,
        timeZone, store);
}

} // namespace

QString reminderDateLabel(const QDateTime& date, const QDateTime& now, const QTimeZone& timeZone,
                          const LanguageStore& store, ReminderLabelPlace place)
{
    return dayOf(date, now, timeZone, store, place == ReminderLabelPlace::afterText) +
           QStringLiteral(" \u00B7 ") + localizedShortTime(date, timeZone, store);
}

ReminderDayAndTime reminderDayAndTime(const QDateTime& date, const QDateTime& now,
                                      const QTimeZone& timeZone, const LanguageStore& store)
{
    return {dayOf(date, now, timeZone, store, true), localizedShortTime(date, timeZone, store)};
}

} // namespace pinwell
