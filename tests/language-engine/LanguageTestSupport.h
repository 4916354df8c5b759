/*
 * Helpers for the language tests: instants and calendars built from a zone name, and a printer
 * that makes reminder results readable in gtest failures. The printer lives in namespace pinwell,
 * beside the result type, because gtest finds it by argument-dependent lookup.
 */
#pragma once

#include "Pinwell/language-engine/NaturalLanguageReminderResult.h"
#include "Pinwell/language-engine/ReminderCalendar.h"

#include <QDateTime>
#include <QTimeZone>
#include <ostream>

namespace pinwell::test {

// The instant of a wall-clock time in a zone.
inline QDateTime local(const char* zone, int y, int mo, int d, int h = 0, int mi = 0)
{
    // Converted to UTC, so 10:00 on 15 January 2025 in Berlin becomes 09:00 UTC.
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone(zone)).toUTC();
}

// A calendar whose weeks start on Sunday in the given zone.
inline ReminderCalendar calendarIn(const char* zone, int firstWeekday = 1)
{
    return ReminderCalendar{zone, "en_US", firstWeekday};
}

} // namespace pinwell::test

namespace pinwell {

inline void PrintTo(const NaturalLanguageReminderResult& r, std::ostream* os)
{
    using R = NaturalLanguageReminderResult;
    // Indexed by the number of the kind, so the names must stay in the order of the enumerators,
    // one for each.
    const char* names[] = {"reminder",      "suggestion", "needsTime",
                           "needsMeridiem", "plainNote",  "invalidReminderRequest",
                           "pastTime"};
    *os << names[int(r.kind())];
    if (const auto* s = std::get_if<R::Suggestion>(&r.value))
        *os << "(" << s->note.toStdString() << ", " << s->date.toString(Qt::ISODate).toStdString()
            << ")";
    if (const auto* n = std::get_if<R::NeedsTime>(&r.value))
        *os << "(" << n->day.toString(Qt::ISODate).toStdString() << ", "
            << n->expression.toStdString() << ")";
    if (const auto* m = std::get_if<R::NeedsMeridiem>(&r.value))
        *os << "(" << m->day.toString(Qt::ISODate).toStdString() << ", " << m->hour << ":"
            << m->minute << ")";
}

} // namespace pinwell
