/*
 * Translates between language choices, their stored codes, their names and the identifiers a
 * desktop supplies. One table serves the lookups in both directions. An identifier is reduced by
 * ICU to a bare language code and looked up there, except Chinese, which is settled by script and
 * region. Results are kept per thread, and a preference list is tried in order with English as the
 * last resort.
 */
#include "Pinwell/languages/AppLanguage.h"

#include <QHash>
#include <unicode/locid.h>

namespace pinwell {

namespace {

struct LanguageRow {
    AppLanguage language;
    const char* code;
    const char* name;
};

// The rows must follow the order of the enum: rowOf uses the enum's value as an index, so a moved
// or missing row would give another language's code and name.
constexpr LanguageRow languageRows[] = {
    {AppLanguage::system, "system", "Follow the system language"},
    {AppLanguage::en, "en", "English"},
    {AppLanguage::ja, "ja", "Japanese"},
    {AppLanguage::simplified, "zh-Hans", "Chinese (Simplified)"},
    {AppLanguage::traditional, "zh-Hant", "Chinese (Traditional)"},
    {AppLanguage::ar, "ar", "Arabic"},
    {AppLanguage::es, "es", "Spanish"},
    {AppLanguage::de, "de", "German"},
    {AppLanguage::fr, "fr", "French"},
    {AppLanguage::id, "id", "Indonesian"},
};

const LanguageRow& rowOf(AppLanguage language)
{
    return languageRows[static_cast<int>(language)];
}

// The script outranks the region: "zh-Hans-HK" is simplified, "zh_TW" has no script and is
// traditional by its region, and a bare "zh" ends up simplified.
AppLanguage chineseScript(const icu::Locale& locale)
{
    const QString script = QString::fromLatin1(locale.getScript());
    if (script == QLatin1String("Hans"))
        return AppLanguage::simplified;
    if (script == QLatin1String("Hant"))
        return AppLanguage::traditional;
    const QString region = QString::fromLatin1(locale.getCountry());
    if (region == QLatin1String("TW") || region == QLatin1String("HK") ||
        region == QLatin1String("MO"))
        return AppLanguage::traditional;
    return AppLanguage::simplified;
}

} // namespace

const QList<AppLanguage>& allAppLanguages()
{
    static const QList<AppLanguage> all = [] {
        QList<AppLanguage> list;
        for (const LanguageRow& row : languageRows)
            list.append(row.language);
        return list;
    }();
    return all;
}

QString rawValue(AppLanguage language)
{
    return QString::fromLatin1(rowOf(language).code);
}

QString displayName(AppLanguage language)
{
    return QString::fromUtf8(rowOf(language).name);
}

std::optional<AppLanguage> appLanguageFromRawValue(const QString& code)
{
    for (const LanguageRow& row : languageRows) {
        if (code == QLatin1String(row.code))
            return row.language;
    }
    return std::nullopt;
}

namespace {

std::optional<AppLanguage> readLanguageIdentifier(const QString& identifier)
{
    // ICU reads both BCP 47 tags ("zh-Hant-TW") and POSIX names ("zh_TW.UTF-8").
    const icu::Locale locale(identifier.toUtf8().constData());
    if (locale.isBogus())
        return std::nullopt;
    QString code = QString::fromLatin1(locale.getLanguage());
    if (code.isEmpty())
        return std::nullopt;
    // "in" is the withdrawn ISO 639 code for Indonesian; the table has only "id".
    if (code == QLatin1String("in"))
        code = QStringLiteral("id");
    // This has to come before the lookup, since the table holds "zh-Hans" and "zh-Hant" but no
    // bare "zh".
    if (code == QLatin1String("zh"))
        return chineseScript(locale);
    const std::optional<AppLanguage> language = appLanguageFromRawValue(code);
    // The table also has a row for "system", which is a choice and not a language an identifier
    // can name.
    if (language == AppLanguage::system)
        return std::nullopt;
    return language;
}

} // namespace

std::optional<AppLanguage> fromLanguageIdentifier(const QString& identifier)
{
    // Read once per identifier and thread: every text looked up in the system's language asks
    // again, and building an ICU locale costs far more than the lookup itself.
    thread_local QHash<QString, std::optional<AppLanguage>> read;
    const auto known = read.constFind(identifier);
    // A stored "nothing" counts as known, so unsupported identifiers are not read again either.
    if (known != read.constEnd())
        return *known;
    // Emptying the whole cache bounds its size; a dropped entry costs only one more reading.
    if (read.size() >= 64)
        read.clear();
    return *read.insert(identifier, readLanguageIdentifier(identifier));
}

AppLanguage fromPreferredLanguages(const QStringList& identifiers)
{
    for (const QString& identifier : identifiers) {
        // "pt-BR" followed by "de-AT" gives German: the first maps to nothing and is passed over.
        if (const auto language = fromLanguageIdentifier(identifier))
            return *language;
    }
    return AppLanguage::en;
}

} // namespace pinwell
