#pragma once

#include "Pinwell/language-engine/NaturalLanguageReminderResult.h"
#include "Pinwell/language-engine/ReminderCalendar.h"

namespace pinwell {

// Reads the English projection of composer text with one small grammar: relative times, day
// phrases and clock times, on the days of the given calendar.
class ReminderResolution {
public:
    static NaturalLanguageReminderResult resolve(const QString& projection, const QString& original,
                                                 const QDateTime& now,
                                                 const ReminderCalendar& calendar);
};

} // namespace pinwell
