#pragma once

#include <QByteArray>
#include <QString>

namespace pinwell {

// Dates written in digits ("2026-12-25", "25.12.", "12/25"), spelt out the way the reminder
// grammar reads a date: " december 25 2026 ". Only whole tokens that can be a date are touched;
// anything else stays as written.
class NumericDates {
public:
    // Whether the locale writes the month before the day in its short dates (en_US, ja, zh).
    static bool monthFirst(const QByteArray& localeId);

    // Year-first dates, dotted day-first dates (a trailing dot or a year is required, so "1.5"
    // stays a number) and slashed dates. A slashed date whose numbers leave the order open is
    // read in the order `monthFirst` gives. Dotted numbers after "at" are a clock time, not a date.
    static QString spelledOut(const QString& lowered, bool monthFirst);
};

} // namespace pinwell
