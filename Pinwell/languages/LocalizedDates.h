#pragma once

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace pinwell {

// Dates as the chosen language writes them. A skeleton names the fields to show ("yMMMd": year,
// abbreviated month, day); the language's locale decides their order, words, punctuation and
// digits, so one skeleton reads "Jan 6, 2026", "6. Jan. 2026", "2026年1月6日" or "٦ يناير ٢٠٢٦".
// Shown dates are never written with a fixed pattern.
namespace date_skeleton {
inline const QString monthDay = QStringLiteral("MMMd");
inline const QString yearMonthDay = QStringLiteral("yMMMd");
inline const QString yearMonth = QStringLiteral("yMMMM");
inline const QString weekdayYearMonthDay = QStringLiteral("yMMMMEEEEd");
} // namespace date_skeleton

// `date` in `zone`, with the fields of `skeleton`, as the locale `localeIdentifier` writes them.
// Safe on any thread.
QString localizedDateText(const QDateTime& date, const QString& skeleton, const QTimeZone& zone,
                          const QString& localeIdentifier);
QString localizedDateText(const QDateTime& date, const QString& skeleton, const QTimeZone& zone,
                          const LanguageStore& store);

// The time of `date` in `zone`, in the language's short time style ("9:45 AM", "09:45").
QString localizedShortTime(const QDateTime& date, const QTimeZone& zone,
                           const LanguageStore& store);

// Whether the language, with its region (or the region it is most often written in), writes the
// time of day on a 12-hour clock with a word for the half of the day ("9:00 AM", "午前9:00",
// "٩:٠٠ ص"), as English, Japanese, Chinese, Spanish and Arabic do; German, French and
// Indonesian write a 24-hour clock.
bool writesTwelveHourClock(const QString& localeIdentifier);

// Whether the locale's own time format counts the hours from 0 to 23 ("21:00" in German, Japanese,
// Spanish, Simplified Chinese) rather than twice from 1 to 12 with a word for the half of the day
// ("9:00 PM" in English, Arabic, Traditional Chinese). Unlike `writesTwelveHourClock`, this is
// the clock the language's time format writes by default, not the ones it also accepts.
bool formatsTwentyFourHourTime(const QString& localeIdentifier);

// What the locale writes between the hour and the minute: ":" in most languages, "." in
// Indonesian ("09.00").
QString timeSeparator(const QString& localeIdentifier);

// The time of day `hour`:`minute` (`hour` from 0 to 23) as an answer to "morning or evening?":
// on the 12-hour clock with its day period where the language writes one ("午前9:00",
// "午後9:00"), else on the 24-hour clock ("09:00", "21:00"); in the language's digits.
QString localizedTimeOfDay(int hour, int minute, const LanguageStore& store);

// `date` in `zone` in the language's date and time styles ("Tuesday, January 6, 2026 at
// 9:45 AM" for the complete date and the shortened time).
QString localizedStyleText(const QDateTime& date, DateStyle dateStyle, TimeStyle timeStyle,
                           const QTimeZone& zone, const LanguageStore& store);

} // namespace pinwell
