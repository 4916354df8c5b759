#pragma once

#include "Pinwell/languages/CountMessage.h"
#include "Pinwell/languages/LanguageStore.h"

#include <QDateTime>
#include <QString>

namespace pinwell {

// How much of a date to show.
enum class DateStyle { omitted, numeric, abbreviated, longForm, complete };
// How much of a time to show.
enum class TimeStyle { omitted, shortened, standard, complete };

// `n` in the digits of the language's locale (Arabic-Indic for Arabic), without grouping
// separators, padded with zeros to at least `minimumDigits` integer digits.
QString localizedDigits(qint64 n, int minimumDigits, const LanguageStore& store);

// `date` in the language's locale, in the user's calendar and current time zone.
QString localizedText(const QDateTime& date, DateStyle dateStyle, TimeStyle timeStyle,
                      const LanguageStore& store);

// The count key `key` ("{0} cues to restore") said of `n` in the effective language: its count
// message (LanguageStore::countMessage) with the plural form ICU's rules choose for `n` in the
// language's locale, and `n` written in the language's digits without grouping separators.
QString localizedCount(qint64 n, const QString& key, const LanguageStore& store);
// The same for a number shown with fraction digits ("0.50 seconds").
QString localizedCount(CountNumber number, const QString& key, const LanguageStore& store);

// "1 cue", "5 cues" and their translations.
QString localizedCueCount(qint64 n, const LanguageStore& store);

// `percent` with the language's percent sign, spacing and digits ("100 %", "١٠٠٪").
QString localizedPercent(qint64 percent, const LanguageStore& store);

} // namespace pinwell
