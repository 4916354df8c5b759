#pragma once

#include "Pinwell/languages/LanguageStore.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace pinwell {

// A day a person named in typed text, written in the chosen language. `expression` is the
// reading's own phrase ("tomorrow", "day after tomorrow", "next friday", "december 31",
// "friday morning", "evening"); `day` is the day it named, read in `zone`. Weekdays and dates
// come from the language's locale, the words around them from the catalogs.
QString localizedDayPhrase(const QString& expression, const QDateTime& day, const QTimeZone& zone,
                           const LanguageStore& store);

// The composer's request to choose a time for such a day ("Choose a time for tomorrow", "…on
// December 31"), in the chosen language.
QString chooseATimeTitle(const QString& expression, const QDateTime& day, const QTimeZone& zone,
                         const LanguageStore& store);

} // namespace pinwell
