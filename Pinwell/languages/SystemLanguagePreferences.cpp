#include "Pinwell/languages/SystemLanguagePreferences.h"

#include <QLocale>

namespace pinwell {

SystemLanguagePreferences SystemLanguagePreferences::live()
{
    return {
        [] { return QLocale::system().uiLanguages(); },
        [] { return QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-')); },
    };
}

SystemLanguagePreferences SystemLanguagePreferences::fixed(const QStringList& preferred,
                                                           const QString& current)
{
    return {[preferred] { return preferred; }, [current] { return current; }};
}

} // namespace pinwell
