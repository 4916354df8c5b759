#pragma once

#include "Pinwell/language-engine/TracedText.h"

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
    static TracedText spelledOut(const TracedText& lowered, bool monthFirst);

    // A day of the month named without its month, next to a clock time or at the end of the text
    // ("on the 20th at 5pm", "el 20 a las 5", "le 20 à 17h", "am 20. um 17 Uhr", "tanggal 20",
    // "يوم 20", "20日の17時", "20号下午5点"): the coming one, this month's when it has not passed,
    // else next month's, spelt out with its year.
    static QString daysOfMonthSpelledOut(const QString& lowered, int year, int month, int today);
    static TracedText daysOfMonthSpelledOut(const TracedText& lowered, int year, int month,
                                            int today);
};

} // namespace pinwell
