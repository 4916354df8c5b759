#pragma once

#include "Pinwell/language-engine/NaturalLanguageReminderResult.h"
#include "Pinwell/language-engine/ReminderCalendar.h"
#include "Pinwell/language-engine/TracedText.h"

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
        // Where the words the reminder was read from stand in `original`.
        QList<TextSpan> reminderPhrases;
        bool operator==(const Analysis&) const = default;
    };

    // `now` is the reference instant; `calendar` decides days, weeks and the time zone.
    static Analysis analyze(const QString& text, const QDateTime& now,
                            const ReminderCalendar& calendar);

    // The text without the phrases, the words around them joined as a sentence; the whole text
    // when nothing else is left of it.
    static QString withoutPhrases(const QString& text, QList<TextSpan> phrases);

    static QString project(const QString& text);
    static NaturalLanguageReminderResult resolveReminder(const QString& projection,
                                                         const QString& text, const QDateTime& now,
                                                         const ReminderCalendar& calendar);
};

} // namespace pinwell
