#pragma once

#include "Pinwell/languages/LanguageStore.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace pinwell {

// Where a reminder's label stands: opening its line, where the day word is written as a label
// ("Morgen · 21:47"), or after other words of the line ("Text Editor · morgen · 21:47"), where it
// is written as inside a sentence.
enum class ReminderLabelPlace { opening, afterText };

// A short reminder date: "Today" or "Tomorrow" (looked up), otherwise the month and day (with the
// four-digit year when it differs from now's), then " · " and the time in the language's short
// style. Days are counted in `timeZone`.
QString reminderDateLabel(const QDateTime& date, const QDateTime& now, const QTimeZone& timeZone,
                          const LanguageStore& store,
                          ReminderLabelPlace place = ReminderLabelPlace::opening);

// The two parts of that label for a sentence that names them: the day as it is written inside a
// sentence (German "morgen", Spanish "mañana"; English keeps "Tomorrow"), and the time.
struct ReminderDayAndTime {
    QString day;
    QString time;
};
ReminderDayAndTime reminderDayAndTime(const QDateTime& date, const QDateTime& now,
                                      const QTimeZone& timeZone, const LanguageStore& store);

} // namespace pinwell
