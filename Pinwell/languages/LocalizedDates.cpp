#include "Pinwell/languages/LocalizedDates.h"
#include "Pinwell/languages/IcuText.h"

#include <QHash>
#include <QMutex>
#include <algorithm>
#include <memory>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>

namespace pinwell {

namespace {

// A form that starts with this mark names two styles, date then time ("\x01" "40" is the
// complete date without a time); any other form is a skeleton.
constexpr QChar styleMark(0x01);

QString styleForm(DateStyle dateStyle, TimeStyle timeStyle)
{
    return QString(styleMark) + QString::number(int(dateStyle)) + QString::number(int(timeStyle));
}

std::unique_ptr<icu::DateFormat> makeFormat(const QString& form, const QString& localeIdentifier)
{
    const icu::Locale locale = icuLocale(localeIdentifier);
    if (form.startsWith(styleMark) && form.size() == 3)
        return std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateTimeInstance(
            icuStyle(DateStyle(form[1].digitValue())), icuStyle(TimeStyle(form[2].digitValue())),
            locale));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator)
        return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(toIcu(form), status);
    if (U_FAILURE(status))
        return nullptr;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status))
        return nullptr;
    return format;
}

// Making a formatter costs far more than using one, and a list paints a date on every row:
// formatters are kept per language and form. A formatter is not safe to share between threads,
// so each use holds the lock.
QString formatted(const QDateTime& date, const QString& form, const QTimeZone& zone,
                  const QString& localeIdentifier)
{
    if (!date.isValid())
        return {};
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<icu::DateFormat>> formats;
    const QString key = localeIdentifier + QLatin1Char('|') + form;
    QMutexLocker lock(&mutex);
    std::shared_ptr<icu::DateFormat> format = formats.value(key);
    if (!format) {
        format = makeFormat(form, localeIdentifier);
        if (!format)
            return date.toString(Qt::ISODate);
        if (formats.size() > 64)
            formats.clear();
        formats.insert(key, format);
    }
    // The zone's offset at that moment: Qt knows the zone, ICU only writes the fields.
    const QTimeZone shown = zone.isValid() ? zone : QTimeZone::utc();
    format->adoptTimeZone(
        new icu::SimpleTimeZone(shown.offsetFromUtc(date) * 1000, icu::UnicodeString(u"shown")));
    icu::UnicodeString text;
    format->format(static_cast<UDate>(date.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

} // namespace

QString localizedDateText(const QDateTime& date, const QString& skeleton, const QTimeZone& zone,
                          const QString& localeIdentifier)
{
    return formatted(date, skeleton, zone, localeIdentifier);
}

QString localizedDateText(const QDateTime& date, const QString& skeleton, const QTimeZone& zone,
                          const LanguageStore& store)
{
    return formatted(date, skeleton, zone, store.localeIdentifier());
}

QString localizedShortTime(const QDateTime& date, const QTimeZone& zone, const LanguageStore& store)
{
    return localizedStyleText(date, DateStyle::omitted, TimeStyle::shortened, zone, store);
}

QString localizedStyleText(const QDateTime& date, DateStyle dateStyle, TimeStyle timeStyle,
                           const QTimeZone& zone, const LanguageStore& store)
{
    return formatted(date, styleForm(dateStyle, timeStyle), zone, store.localeIdentifier());
}

} // namespace pinwell
