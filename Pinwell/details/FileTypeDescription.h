#pragma once

#include <QLocale>
#include <QString>

class QMimeType;

namespace pinwell {

// The shared MIME database's description of `type` ("PDF document") in `locale`'s language,
// whatever language the desktop itself is in: the translation for the locale's languages in
// their order of preference (a region falling back to its language alone), else the untranslated
// description. Empty when the database has none.
QString fileTypeDescription(const QMimeType& type, const QLocale& locale);

} // namespace pinwell
