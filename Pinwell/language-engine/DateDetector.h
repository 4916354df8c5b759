#pragma once

#include <QString>

namespace pinwell {

// Finds written dates in text of the nine in-app languages: numeric dates ("12/03/2025",
// "2025-03-12", "12.3."), a month name with a day ("March 12", "12 mars", "5 de marzo",
// "12. März", "3月5日", "٥ مارس") and a weekday or day word with a clock time ("Monday at 5",
// "demain 10h", "明天下午3点"). Numbers are checked for range, so "1/2" or "35 May" are no dates.
class DateDetector {
public:
    static bool containsDate(const QString& text);
};

} // namespace pinwell
