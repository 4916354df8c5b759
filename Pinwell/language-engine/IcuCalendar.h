#pragma once

#include "Pinwell/language-engine/ReminderCalendar.h"

#include <QDateTime>
#include <memory>
#include <optional>
#include <unicode/calendar.h>

namespace pinwell {

// Day arithmetic on an ICU calendar made from a ReminderCalendar. Instants are QDateTime in UTC.
class IcuCalendar {
public:
    struct Day {
        int era = 0, year = 0, month = 0, day = 0; // month 1...12
        bool operator==(const Day&) const = default;
    };

    // `gregorian` forces the Gregorian system, keeping the zone, locale and first weekday.
    explicit IcuCalendar(const ReminderCalendar& calendar, bool gregorian = false);
    bool isValid() const { return m_calendar != nullptr; }

    QDateTime startOfDay(const QDateTime& instant) const;
    QDateTime addingDays(const QDateTime& instant, int days) const;
    int weekday(const QDateTime& instant) const; // 1 = Sunday ... 7 = Saturday
    int firstWeekday() const;
    Day dayOf(const QDateTime& instant) const;
    int yearOf(const QDateTime& instant) const;
    // The start of the day with that year (of the current era), month and day number, when it
    // exists in this calendar without overflowing into another month.
    std::optional<QDateTime> date(const QDateTime& reference, int year, int month, int day) const;
    // The instant that wall time hour:minute has on the given day; none when that time is skipped
    // or repeated there by a daylight-saving change.
    std::optional<QDateTime> wallTime(const QDateTime& day, int hour, int minute) const;

private:
    void setInstant(const QDateTime& instant) const;
    QDateTime instant() const;
    std::unique_ptr<icu::Calendar> m_calendar;
};

} // namespace pinwell
