#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/languages/IcuText.h"

#include <algorithm>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/timezone.h>

namespace pinwell {

namespace {

// The user's calendar (that of the session's own locale) in the current host time zone.
std::unique_ptr<icu::Calendar> userCalendar()
{
    UErrorCode status = U_ZERO_ERROR;
    const QString current = QLocale::system().name();
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        icu::TimeZone::detectHostTimeZone(), icuLocale(current), status));
    if (U_FAILURE(status))
        return nullptr;
    return calendar;
}

} // namespace

QString localizedDigits(qint64 n, int minimumDigits, const LanguageStore& store)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto formatter =
        icu::number::NumberFormatter::withLocale(icuLocale(store.localeIdentifier()))
            .grouping(UNUM_GROUPING_OFF)
            .integerWidth(icu::number::IntegerWidth::zeroFillTo(std::clamp(minimumDigits, 1, 999)));
    const icu::UnicodeString text = formatter.formatInt(n, status).toString(status);
    if (U_FAILURE(status) || text.isEmpty())
        return QString::number(n);
    return fromIcu(text);
}

QString localizedText(const QDateTime& date, DateStyle dateStyle, TimeStyle timeStyle,
                      const LanguageStore& store)
{
    if (!date.isValid())
        return {};
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        icuStyle(dateStyle), icuStyle(timeStyle), icuLocale(store.localeIdentifier())));
    if (!format)
        return {};
    if (std::unique_ptr<icu::Calendar> calendar = userCalendar())
        format->adoptCalendar(calendar.release());
    icu::UnicodeString text;
    format->format(static_cast<UDate>(date.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

QString localizedCount(qint64 n, const QString& key, const LanguageStore& store)
{
    return localizedCount(CountNumber::whole(n), key, store);
}

QString localizedCount(CountNumber number, const QString& key, const LanguageStore& store)
{
    const QString message = store.countMessage(key);
    const LocaleTextForm form = store.textForm();
    if (const std::optional<QString> counted =
            count_message::formatted(message, number, form.localeIdentifier))
        return form.applied(*counted);
    // A message that is not well formed still shows its words, with the number.
    const QString digits = number.fractionDigits == 0
                               ? localizedDigits(qint64(number.value), 1, store)
                               : store.locale().toString(number.value, 'f', number.fractionDigits);
    return filledTemplate(form.applied(count_message::otherForm(message)), {digits});
}

QString localizedCueCount(qint64 n, const LanguageStore& store)
{
    return localizedCount(n, QStringLiteral("{0} cues"), store);
}

QString localizedPercent(qint64 percent, const LanguageStore& store)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text =
        icu::number::NumberFormatter::withLocale(icuLocale(store.localeIdentifier()))
            .unit(icu::NoUnit::percent())
            .grouping(UNUM_GROUPING_OFF)
            .formatInt(percent, status)
            .toString(status);
    if (U_FAILURE(status) || text.isEmpty())
        return QString::number(percent) + u'%';
    return fromIcu(text);
}

} // namespace pinwell
