#include "Pinwell/details/ReminderDateLabel.h"

#include "Pinwell/languages/LocalizedDates.h"

namespace pinwell {

QString reminderDateLabel(const QDateTime& date, const QDateTime& now, const QTimeZone& timeZone,
                          const LanguageStore& store)
{
    const QDate day = date.toTimeZone(timeZone).date();
    const QDate today = now.toTimeZone(timeZone).date();
    QString dayText;
    if (day == today)
        dayText = store.lookup(QStringLiteral("Today"));
    else if (day == today.addDays(1))
        dayText = store.lookup(QStringLiteral("Tomorrow"));
    else
        dayText = localizedDateText(date,
                                    day.year() == today.year() ? date_skeleton::monthDay
                                                               : date_skeleton::yearMonthDay,
                                    timeZone, store);
    return dayText + QStringLiteral(" \u00B7 ") + localizedShortTime(date, timeZone, store);
}

} // namespace pinwell
