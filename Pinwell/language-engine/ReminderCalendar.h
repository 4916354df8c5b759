#pragma once

#include <QByteArray>

namespace pinwell {

// The calendar that reminder phrases are read in: its time zone decides where days begin, its
// locale the calendar system and, unless given, the first day of the week.
struct ReminderCalendar {
    QByteArray timeZoneId; // an IANA zone such as "Europe/Berlin"; unknown zones read as UTC
    QByteArray localeId;   // an ICU locale such as "en_US" or "ar_SA@calendar=islamic-umalqura"
    int firstWeekday = 0;  // 1 = Sunday ... 7 = Saturday; 0 takes the locale's

    bool operator==(const ReminderCalendar&) const = default;

    // The user's calendar: the system time zone and locale.
    static ReminderCalendar current();
    // The same calendar in another time zone.
    ReminderCalendar withTimeZone(const QByteArray& zone) const;
};

} // namespace pinwell
