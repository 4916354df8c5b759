#pragma once

#include "Pinwell/language-engine/NaturalLanguageReminderResult.h"
#include "Pinwell/language-engine/ReminderCalendar.h"
#include "Pinwell/language-engine/TracedText.h"

namespace pinwell {

// Reads the English projection of composer text with one small grammar: relative times, day
// phrases and clock times, on the days of the given calendar.
class ReminderResolution {
public:
    struct Reading {
        NaturalLanguageReminderResult result;
        // Where the words that name the time stand in the typed text; none when the text names
        // no time or one that cannot be kept.
        QList<TextSpan> phrases;
    };

    // Reads a traced projection, so that the phrases are found in the text it was made from.
    static Reading read(const TracedText& projection, const QString& original, const QDateTime& now,
                        const ReminderCalendar& calendar);
    static NaturalLanguageReminderResult resolve(const QString& projection, const QString& original,
                                                 const QDateTime& now,
                                                 const ReminderCalendar& calendar);
};

} // namespace pinwell
