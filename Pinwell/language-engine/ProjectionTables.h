#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// The word tables of the reminder phrase projection, as written: the number-word, relative-phrase
// and day-word tables are sorted longest key first by `sortedLongestFirst` before use.
namespace pinwell::projection {

using Pair = std::pair<QString, QString>;

extern const QStringList englishMonths;            // index 0 = january
extern const QList<QStringList> foreignMonthNames; // index 0 = month 1
// Abbreviated month names of the languages that write month names, index 0 = month 1. The
// English ones also stand before a day number ("dec 25"); all of them after one ("25 déc.").
extern const QList<QStringList> abbreviatedMonths;
extern const QStringList englishAbbreviatedMonths;
extern const QList<Pair> numberWords;          // key -> digits
extern const QList<Pair> partsOfDay;           // plain text, in this order
extern const QList<Pair> tomorrowContractions; // 明早 -> 明天早上, plain text, in this order
extern const QList<Pair> relativePhrases;      // key -> value with its spaces
extern const QList<Pair> japaneseWeekdays;     // 月曜日 -> monday
extern const QList<Pair> chineseWeekdays;      // 一 -> monday
extern const QList<Pair> dayWords;             // key -> value without spaces

// The pairs by decreasing key length in characters; equal lengths keep their table order.
QList<Pair> sortedLongestFirst(const QList<Pair>& pairs);

} // namespace pinwell::projection
