#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pinwell {

// The user's language choice: one of the program's nine languages, or `system` (follow the
// desktop's preferred languages). The raw value is the language code.
enum class AppLanguage { system, en, ja, simplified, traditional, ar, es, de, fr, id };

// Every case, in declaration order.
const QList<AppLanguage>& allAppLanguages();

QString rawValue(AppLanguage language);
// The English name shown in the language picker.
QString displayName(AppLanguage language);
// Exactly the ten codes, compared case-sensitively; anything else gives nothing.
std::optional<AppLanguage> appLanguageFromRawValue(const QString& code);

// A language identifier such as "en-US", "zh-Hant-TW", "de_AT.UTF-8" or "in" mapped to one of the
// nine languages, or nothing.
std::optional<AppLanguage> fromLanguageIdentifier(const QString& identifier);
// The first identifier of the list that maps to a language; English when none does.
AppLanguage fromPreferredLanguages(const QStringList& identifiers);

} // namespace pinwell
