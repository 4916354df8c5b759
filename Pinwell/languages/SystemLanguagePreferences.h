#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace pinwell {

// Where the desktop's language settings come from.
struct SystemLanguagePreferences {
    // The user's preferred languages, most wanted first (BCP 47 tags or POSIX names).
    std::function<QStringList()> preferredLanguages;
    // The identifier of the locale that formats numbers and dates ("en-GB").
    std::function<QString()> currentLocale;

    // The session's own settings: LANGUAGE, LC_ALL, LC_MESSAGES and LANG, as Qt reads them
    // when the process starts.
    static SystemLanguagePreferences live();
    // Fixed answers, for tests and previews.
    static SystemLanguagePreferences fixed(const QStringList& preferred, const QString& current);
};

} // namespace pinwell
