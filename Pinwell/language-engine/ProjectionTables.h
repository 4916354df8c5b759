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
extern const QList<Pair> numberWords;              // key -> digits
extern const QList<Pair> partsOfDay;               // plain text, in this order
extern const QList<Pair> relativePhrases;          // key -> value with its spaces
extern const QList<Pair> japaneseWeekdays;         // 月曜日 -> monday
extern const QList<Pair> chineseWeekdays;          // 一 -> monday
extern const QList<Pair> dayWords;                 // key -> value without spaces

// The pairs by decreasing key length in characters; equal lengths keep their table order.
QList<Pair> sortedLongestFirst(const QList<Pair>& pairs);

} // namespace pinwell::projection
