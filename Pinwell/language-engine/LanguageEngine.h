#pragma once

#include "Pinwell/language-engine/NaturalLanguageReminderResult.h"
#include "Pinwell/language-engine/ReminderCalendar.h"

#include <QDateTime>
#include <QString>

namespace pinwell {

// Reads composer text for time: projects it into English, refuses what the grammar cannot
// serve, resolves the reminder and says whether the text speaks about time at all.
//
// Any text is accepted and nothing throws. An empty text, or one of only emoji or combining
// marks, is a plain note without temporal intent. Decimal digits of every script (Arabic-Indic,
// Persian, Devanagari, full-width, ...) are read as numbers. Every pattern search is bounded, so
// a text of many thousands of characters is read in bounded time; a search that reaches its
// bound counts as no match.
class LanguageEngine {
public:
    struct Analysis {
        QString original;
        QString projection;
        NaturalLanguageReminderResult result;
        bool hasTemporalIntent = false;
        bool operator==(const Analysis&) const = default;
    };

    // `now` is the reference instant; `calendar` decides days, weeks and the time zone.
    static Analysis analyze(const QString& text, const QDateTime& now,
                            const ReminderCalendar& calendar);

    static QString project(const QString& text);
    static NaturalLanguageReminderResult resolveReminder(const QString& projection,
                                                         const QString& text, const QDateTime& now,
                                                         const ReminderCalendar& calendar);
};

} // namespace pinwell
