#include "Pinwell/details/ReminderDateLabel.h"

namespace pinwell {

QString reminderDateLabel(const QDateTime& date, const QDateTime& now, const QTimeZone& timeZone,
                          const LanguageStore& store)
{
    const QDateTime local = date.toTimeZone(timeZone);
    const QDate day = local.date();
    const QDate today = now.toTimeZone(timeZone).date();
    const QLocale locale = store.locale();
    QString dayText;
    if (day == today)
        dayText = store.lookup(QStringLiteral("Today"));
    else if (day == today.addDays(1))
        dayText = store.lookup(QStringLiteral("Tomorrow"));
    else if (day.year() == today.year())
        dayText = locale.toString(day, QStringLiteral("MMM d"));
    else
        dayText = locale.toString(day, QStringLiteral("MMM d yyyy"));
    return dayText + QStringLiteral(" \u00B7 ") +
           locale.toString(local.time(), QLocale::ShortFormat);
}

} // namespace pinwell
