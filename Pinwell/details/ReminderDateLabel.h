#pragma once

#include "Pinwell/languages/LanguageStore.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace pinwell {

// A short reminder date: "Today" or "Tomorrow" (looked up), otherwise the month and day (with the
// four-digit year when it differs from now's), then " · " and the time in the language's short
// style. Days are counted in `timeZone`.
QString reminderDateLabel(const QDateTime& date, const QDateTime& now, const QTimeZone& timeZone,
                          const LanguageStore& store);

// The two parts of that label for a sentence that names them: the day as it is written inside a
// sentence (German "morgen", Spanish "mañana"; English keeps "Tomorrow"), and the time.
struct ReminderDayAndTime {
    QString day;
    QString time;
};
ReminderDayAndTime reminderDayAndTime(const QDateTime& date, const QDateTime& now,
                                      const QTimeZone& timeZone, const LanguageStore& store);

} // namespace pinwell
