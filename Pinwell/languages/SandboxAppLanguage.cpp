#include "Pinwell/languages/SandboxAppLanguage.h"

#include <unicode/locid.h>

namespace pinwell {

namespace {

struct LanguageRow {
    SandboxAppLanguage language;
    const char* code;
    const char* name;
};

constexpr LanguageRow languageRows[] = {
    {SandboxAppLanguage::system, "system", "Follow the system language"},
    {SandboxAppLanguage::en, "en", "English"},
    {SandboxAppLanguage::ja, "ja", "Japanese"},
    {SandboxAppLanguage::simplified, "zh-Hans", "Chinese (Simplified)"},
    {SandboxAppLanguage::traditional, "zh-Hant", "Chinese (Traditional)"},
    {SandboxAppLanguage::ar, "ar", "Arabic"},
    {SandboxAppLanguage::es, "es", "Spanish"},
    {SandboxAppLanguage::de, "de", "German"},
    {SandboxAppLanguage::fr, "fr", "French"},
    {SandboxAppLanguage::id, "id", "Indonesian"},
};

const LanguageRow& rowOf(SandboxAppLanguage language)
{
    return languageRows[static_cast<int>(language)];
}

SandboxAppLanguage chineseScript(const icu::Locale& locale)
{
    const QString script = QString::fromLatin1(locale.getScript());
    if (script == QLatin1String("Hans"))
        return SandboxAppLanguage::simplified;
    if (script == QLatin1String("Hant"))
        return SandboxAppLanguage::traditional;
    const QString region = QString::fromLatin1(locale.getCountry());
    if (region == QLatin1String("TW") || region == QLatin1String("HK") ||
        region == QLatin1String("MO"))
        return SandboxAppLanguage::traditional;
    return SandboxAppLanguage::simplified;
}

} // namespace

const QList<SandboxAppLanguage>& allSandboxAppLanguages()
{
    static const QList<SandboxAppLanguage> all = [] {
        QList<SandboxAppLanguage> list;
        for (const LanguageRow& row : languageRows)
            list.append(row.language);
        return list;
    }();
    return all;
}

QString rawValue(SandboxAppLanguage language)
{
    return QString::fromLatin1(rowOf(language).code);
}

QString displayName(SandboxAppLanguage language)
{
    return QString::fromUtf8(rowOf(language).name);
}

std::optional<SandboxAppLanguage> sandboxAppLanguageFromRawValue(const QString& code)
{
    for (const LanguageRow& row : languageRows) {
        if (code == QLatin1String(row.code))
            return row.language;
    }
    return std::nullopt;
}

std::optional<SandboxAppLanguage> fromLanguageIdentifier(const QString& identifier)
{
    // ICU reads both BCP 47 tags ("zh-Hant-TW") and POSIX names ("zh_TW.UTF-8").
    const icu::Locale locale(identifier.toUtf8().constData());
    if (locale.isBogus())
        return std::nullopt;
    QString code = QString::fromLatin1(locale.getLanguage());
    if (code.isEmpty())
        return std::nullopt;
    if (code == QLatin1String("in"))
        code = QStringLiteral("id");
    if (code == QLatin1String("zh"))
        return chineseScript(locale);
    const std::optional<SandboxAppLanguage> language = sandboxAppLanguageFromRawValue(code);
    if (language == SandboxAppLanguage::system)
        return std::nullopt;
    return language;
}

SandboxAppLanguage fromPreferredLanguages(const QStringList& identifiers)
{
    for (const QString& identifier : identifiers) {
        if (const auto language = fromLanguageIdentifier(identifier))
            return *language;
    }
    return SandboxAppLanguage::en;
}

} // namespace pinwell
