#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/languages/IcuText.h"

#include <algorithm>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/plurrule.h>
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

bool speaksArabic(const LanguageStore& store)
{
    return qstrcmp(icuLocale(store.localeIdentifier()).getLanguage(), "ar") == 0;
}

// The forms of "مذكّرة" for each plural category of the number: none, one and two are said in
// words; 3 to 10 (by the last two digits) take the plural, 11 to 99 the accusative singular, and
// the rest (100, 101, 102, ...) the genitive singular.
QString arabicCueCount(qint64 n, const LanguageStore& store)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(icu::Locale("ar"), status));
    const QString category =
        U_SUCCESS(status) ? fromIcu(rules->select(double(n))) : QStringLiteral("other");
    if (category == QLatin1String("zero"))
        return QStringLiteral("لا توجد مذكّرات");
    if (category == QLatin1String("one"))
        return QStringLiteral("مذكّرة واحدة");
    if (category == QLatin1String("two"))
        return QStringLiteral("مذكّرتان");
    const QString word = category == QLatin1String("few")    ? QStringLiteral("مذكّرات")
                         : category == QLatin1String("many") ? QStringLiteral("مذكّرةً")
                                                             : QStringLiteral("مذكّرة");
    return localizedDigits(n, 1, store) + QLatin1Char(' ') + word;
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

QString localizedCountPhrase(qint64 n, const QString& one, const QString& other,
                             const LanguageStore& store)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(icuLocale(store.localeIdentifier()), status));
    const bool singular =
        U_SUCCESS(status) && fromIcu(rules->select(double(n))) == QLatin1String("one");
    return store.lookup(singular ? one : other)
        .replace(QStringLiteral("{0}"), localizedDigits(n, 1, store));
}

QString localizedCueCount(qint64 n, const LanguageStore& store)
{
    if (speaksArabic(store))
        return arabicCueCount(n, store);
    QString phrase = store.lookup(n == 1 ? QStringLiteral("1 cue") : QStringLiteral("{0} cues"));
    return phrase.replace(QStringLiteral("{0}"), localizedDigits(n, 1, store));
}

QString localizedCueCountPhrase(qint64 n, const QString& one, const QString& other,
                                const LanguageStore& store)
{
    if (!speaksArabic(store))
        return localizedCountPhrase(n, one, other, store);
    return filledTemplate(store.lookup(n == 1 ? one : other), {arabicCueCount(n, store)});
}

} // namespace pinwell
