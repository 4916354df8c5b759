#include "Pinwell/language-engine/ReminderCalendar.h"

#include <QLocale>
#include <QTimeZone>

namespace pinwell {

ReminderCalendar ReminderCalendar::current()
{
    ReminderCalendar calendar;
    calendar.timeZoneId = QTimeZone::systemTimeZoneId();
    calendar.localeId = QLocale::system().name().toUtf8();
    return calendar;
}

ReminderCalendar ReminderCalendar::withTimeZone(const QByteArray& zone) const
{
    ReminderCalendar copy = *this;
    copy.timeZoneId = zone;
    return copy;
}

} // namespace pinwell
