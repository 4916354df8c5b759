#pragma once

#include "Pinwell/language-engine/ReminderCalendar.h"
#include "Pinwell/language-engine/SandboxNaturalLanguageReminderResult.h"

#include <QDateTime>
#include <QString>

namespace pinwell {

// Reads composer text for time: projects it into English, refuses what the grammar cannot
// serve, resolves the reminder and says whether the text speaks about time at all.
class SandboxLanguageEngine {
public:
    struct Analysis {
        QString original;
        QString projection;
        SandboxNaturalLanguageReminderResult result;
        bool hasTemporalIntent = false;
        bool operator==(const Analysis&) const = default;
    };

    // `now` is the reference instant; `calendar` decides days, weeks and the time zone.
    static Analysis analyze(const QString& text, const QDateTime& now,
                            const ReminderCalendar& calendar);

    static QString project(const QString& text);
    static SandboxNaturalLanguageReminderResult resolveReminder(const QString& projection,
                                                                const QString& text,
                                                                const QDateTime& now,
                                                                const ReminderCalendar& calendar);
};

} // namespace pinwell
