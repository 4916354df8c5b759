#include "Pinwell/languages/IcuText.h"

namespace pinwell {

icu::Locale icuLocale(const QString& identifier)
{
    const QByteArray bytes = identifier.toUtf8();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(bytes.constData(), status);
    if (U_SUCCESS(status) && !locale.isBogus() && locale.getLanguage()[0] != '\0')
        return locale;
    return icu::Locale(bytes.constData());
}

icu::DateFormat::EStyle icuStyle(DateStyle style)
{
    switch (style) {
    case DateStyle::omitted:
        return icu::DateFormat::kNone;
    case DateStyle::numeric:
        return icu::DateFormat::kShort;
    case DateStyle::abbreviated:
        return icu::DateFormat::kMedium;
    case DateStyle::longForm:
        return icu::DateFormat::kLong;
    case DateStyle::complete:
        return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

icu::DateFormat::EStyle icuStyle(TimeStyle style)
{
    switch (style) {
    case TimeStyle::omitted:
        return icu::DateFormat::kNone;
    case TimeStyle::shortened:
        return icu::DateFormat::kShort;
    case TimeStyle::standard:
        return icu::DateFormat::kMedium;
    case TimeStyle::complete:
        return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

} // namespace pinwell
