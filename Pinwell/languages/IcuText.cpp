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

} // namespace pinwell
