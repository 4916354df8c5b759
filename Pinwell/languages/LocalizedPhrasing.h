#pragma once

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

// A count template chosen by the language's plural rules: `one` when they put `n` in the "one"
// category (1 in English, 0 and 1 in French), `other` for every other number and in languages
// without that category. The chosen English template is looked up and every "{0}" in it receives
// `n` in the language's digits.
QString localizedCountPhrase(qint64 n, const QString& one, const QString& other,
                             const LanguageStore& store);

// "1 cue", "5 cues" and their translations; Arabic with its own plural forms.
QString localizedCueCount(qint64 n, const LanguageStore& store);

// A count template about cues ("Delete {0} Done cues?"), chosen as localizedCountPhrase does.
// In Arabic, where the word for a cue takes its form from the number, "{0}" receives the whole
// count of localizedCueCount ("مذكّرتان", "٣ مذكّرات"); elsewhere the number.
QString localizedCueCountPhrase(qint64 n, const QString& one, const QString& other,
                                const LanguageStore& store);

} // namespace pinwell
