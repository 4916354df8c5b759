#pragma once

#include "Pinwell/languages/LocalizedPhrasing.h"

#include <QString>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace pinwell {

// QString and ICU share UTF-16, so text crosses between them without conversion.
inline icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()),
                              int32_t(text.size()));
}

inline QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Reads BCP 47 tags ("de-AT", "ar-u-nu-latn") and POSIX names ("de_AT").
icu::Locale icuLocale(const QString& identifier);

// The formatter styles the program's date and time styles stand for.
icu::DateFormat::EStyle icuStyle(DateStyle style);
icu::DateFormat::EStyle icuStyle(TimeStyle style);

} // namespace pinwell
