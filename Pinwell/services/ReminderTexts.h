#pragma once

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/Continuation.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace pinwell {

// The texts shown with a reminder, in the chosen language.

// "Completed reminder", "Scheduled", "Reminder due" (less than a minute past) or "Due earlier";
// none for a cue without a reminder time.
std::optional<QString> reminderStatusText(const Continuation& cue, const QDateTime& now,
                                          const LanguageStore& store);

// The reminder's date and time in `timeZone`, written the way the chosen language's locale
// writes the template "EEE MMM d yyyy jm" (weekday, month, day, year, hour and minute, with the
// locale's 12- or 24-hour clock).
QString reminderDateText(const QDateTime& date, const QTimeZone& timeZone,
                         const LanguageStore& store);

// Writes many reminder dates in one language and time zone, as `reminderDateText` does; the
// language's locale is read once, when the writer is made.
class ReminderDateWriter {
public:
    ReminderDateWriter(const QTimeZone& timeZone, const LanguageStore& store);
    QString text(const QDateTime& date) const;

private:
    QString m_localeID;
    QTimeZone m_zone;
};

// "New York time" for "America/New_York"; "your previous time zone" for a zone without a city
// ("UTC", "GMT", "Etc/GMT+5").
QString reminderTimeZoneText(const QString& timeZoneID, const LanguageStore& store);

} // namespace pinwell
