#include "Pinwell/languages/SystemLanguagePreferences.h"

#include <QLocale>

namespace pinwell {

SystemLanguagePreferences SystemLanguagePreferences::live()
{
    // Qt reads the session's settings once, when the process starts: they are asked for once
    // too, not at every lookup.
    return {
        [] {
            static const QStringList languages = QLocale::system().uiLanguages();
            return languages;
        },
        [] {
            static const QString name =
                QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-'));
            return name;
        },
    };
}

SystemLanguagePreferences SystemLanguagePreferences::fixed(const QStringList& preferred,
                                                           const QString& current)
{
    return {[preferred] { return preferred; }, [current] { return current; }};
}

} // namespace pinwell
