#pragma once

#include "Pinwell/language-engine/NaturalLanguageReminderResult.h"
#include "Pinwell/language-engine/ReminderCalendar.h"
#include "Pinwell/language-engine/TracedText.h"

namespace pinwell {

// Reads the English projection of composer text with one small grammar: relative times, day
// phrases and clock times, on the days of the given calendar.
class ReminderResolution {
public:
    // Reads a traced projection of `original`.
    static NaturalLanguageReminderResult read(const TracedText& projection, const QString& original,
                                              const QDateTime& now,
                                              const ReminderCalendar& calendar);
    static NaturalLanguageReminderResult resolve(const QString& projection, const QString& original,
                                                 const QDateTime& now,
                                                 const ReminderCalendar& calendar);
};

} // namespace pinwell
