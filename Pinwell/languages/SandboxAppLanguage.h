#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pinwell {

// The user's language choice: one of the program's nine languages, or `system` (follow the
// desktop's preferred languages). The raw value is the language code.
enum class SandboxAppLanguage { system, en, ja, simplified, traditional, ar, es, de, fr, id };

// Every case, in declaration order.
const QList<SandboxAppLanguage>& allSandboxAppLanguages();

QString rawValue(SandboxAppLanguage language);
// The English name shown in the language picker.
QString displayName(SandboxAppLanguage language);
// Exactly the ten codes, compared case-sensitively; anything else gives nothing.
std::optional<SandboxAppLanguage> sandboxAppLanguageFromRawValue(const QString& code);

// A language identifier such as "en-US", "zh-Hant-TW", "de_AT.UTF-8" or "in" mapped to one of the
// nine languages, or nothing.
std::optional<SandboxAppLanguage> fromLanguageIdentifier(const QString& identifier);
// The first identifier of the list that maps to a language; English when none does.
SandboxAppLanguage fromPreferredLanguages(const QStringList& identifiers);

} // namespace pinwell
