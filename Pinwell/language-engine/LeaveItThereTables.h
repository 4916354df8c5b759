#pragma once

#include "Pinwell/language-engine/LeaveItThereItemKind.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>

// The constant word lists that turn a place phrase into a destination. Entries are compared with
// lower-cased text exactly as written here, in the order given.
namespace pinwell::leaveitthere {

extern const QString placePunctuation;
extern const QString itemNameQuotes;
extern const QStringList leadingWords;
extern const QStringList websitePrefixes;
extern const QStringList websiteSuffixes;
extern const QStringList trailingWords;
extern const QStringList arabicPrefixes;
extern const QSet<QString> determiners;
extern const QStringList demonstratives;
extern const QList<std::pair<QString, LeaveItThereItemKind>> itemSuffixes;
extern const QList<std::pair<QString, LeaveItThereItemKind>> itemPrefixes;
extern const QStringList namingWords;
extern const QSet<QString> topLevelDomains;
extern const QList<QStringList> vendorWords;
extern const QSet<QString> applicationSuffixWords;

} // namespace pinwell::leaveitthere
