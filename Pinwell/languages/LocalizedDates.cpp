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
#include <unicode/ures.h>

namespace pinwell {

namespace {

// A form that starts with this mark names two styles, date then time ("\x01" "40" is the
// complete date without a time); any other form is a skeleton.
constexpr QChar styleMark(0x01);

QString styleForm(DateStyle dateStyle, TimeStyle timeStyle)
{
    return QString(styleMark) + QString::number(int(dateStyle)) + QString::number(int(timeStyle));
}

// The fields of the locale's short time ("Bhmm" in Traditional Chinese, "ahmm" in English,
// "HHmm" in German), worked out once per locale.
QString shortTimeSkeleton(const QString& localeIdentifier)
{
    static QMutex mutex;
    static QHash<QString, QString> skeletons;
    QMutexLocker lock(&mutex);
    if (const auto known = skeletons.constFind(localeIdentifier); known != skeletons.constEnd())
        return *known;
    QString skeleton = QStringLiteral("jmm");
    const std::unique_ptr<icu::DateFormat> time(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icuLocale(localeIdentifier)));
    if (const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(time.get())) {
        icu::UnicodeString pattern;
        simple->toPattern(pattern);
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString fields =
            icu::DateTimePatternGenerator::staticGetSkeleton(pattern, status);
        if (U_SUCCESS(status) && !fields.isEmpty())
            skeleton = fromIcu(fields);
    }
    return *skeletons.insert(localeIdentifier, skeleton);
}

// A skeleton that asks for the locale's own hour ("j") writes its time as the short time does,
// so one moment reads alike in a table's short label and in a full date beside it: ICU's
// skeletons otherwise pick other day periods than its time styles (Traditional Chinese writes
// "下午9:47" for the one and "晚上9:47" for the other).
QString withShortTime(const QString& skeleton, const QString& localeIdentifier)
{
    if (!skeleton.contains(u'j'))
        return skeleton;
    QString date = skeleton;
    date.remove(u'j').remove(u'm');
    return date + shortTimeSkeleton(localeIdentifier);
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
    const icu::UnicodeString pattern =
        generator->getBestPattern(toIcu(withShortTime(form, localeIdentifier)), status);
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

// The hour cycles a region writes, from CLDR's time data ("H", "h", "hB", "K", ...): the entry of
// the language in the region, else of the region, else of the world.
QStringList allowedHourFormats(const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale likely(locale);
    likely.addLikelySubtags(status);
    const QByteArray region = likely.getCountry();
    const QByteArray keys[] = {QByteArray(likely.getLanguage()) + '_' + region, region, "001"};
    const auto close = [](UResourceBundle* bundle) { ures_close(bundle); };
    status = U_ZERO_ERROR;
    const std::unique_ptr<UResourceBundle, decltype(close)> data(
        ures_openDirect(nullptr, "supplementalData", &status), close);
    const std::unique_ptr<UResourceBundle, decltype(close)> timeData(
        ures_getByKey(data.get(), "timeData", nullptr, &status), close);
    if (U_FAILURE(status))
        return {};
    for (const QByteArray& key : keys) {
        UErrorCode found = U_ZERO_ERROR;
        const std::unique_ptr<UResourceBundle, decltype(close)> entry(
            ures_getByKey(timeData.get(), key.constData(), nullptr, &found), close);
        const std::unique_ptr<UResourceBundle, decltype(close)> allowed(
            ures_getByKey(entry.get(), "allowed", nullptr, &found), close);
        if (U_FAILURE(found))
            continue;
        QStringList formats;
        if (ures_getType(allowed.get()) == URES_STRING) {
            int32_t length = 0;
            const UChar* text = ures_getString(allowed.get(), &length, &found);
            formats.append(QString(reinterpret_cast<const QChar*>(text), length));
        } else {
            for (int32_t i = 0; i < ures_getSize(allowed.get()); ++i) {
                int32_t length = 0;
                const UChar* text = ures_getStringByIndex(allowed.get(), i, &length, &found);
                formats.append(QString(reinterpret_cast<const QChar*>(text), length));
            }
        }
        if (U_SUCCESS(found))
            return formats;
    }
    return {};
}

} // namespace

bool writesTwelveHourClock(const QString& localeIdentifier)
{
    // "hB" (9 in the morning) is a 12-hour clock of flexible day periods, which German and French
    // allow beside their 24-hour clock but do not write for a time of day.
    const QStringList formats = allowedHourFormats(icuLocale(localeIdentifier));
    return formats.contains(QStringLiteral("h")) || formats.contains(QStringLiteral("K")) ||
           formats.contains(QStringLiteral("hb"));
}

bool formatsTwentyFourHourTime(const QString& localeIdentifier)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale(localeIdentifier), status));
    if (U_FAILURE(status) || !generator)
        return false;
    const UDateFormatHourCycle cycle = generator->getDefaultHourCycle(status);
    return U_SUCCESS(status) && (cycle == UDAT_HOUR_CYCLE_23 || cycle == UDAT_HOUR_CYCLE_24);
}

QString timeSeparator(const QString& localeIdentifier)
{
    const QString fallback = QStringLiteral(":");
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale(localeIdentifier), status));
    if (U_FAILURE(status) || !generator)
        return fallback;
    const icu::UnicodeString best = generator->getBestPattern(icu::UnicodeString(u"HHmm"), status);
    if (U_FAILURE(status))
        return fallback;
    // The pattern is "HH:mm", "HH.mm" or "H時mm分": the literal between the two fields.
    const QString pattern = QString::fromUtf16(best.getBuffer(), best.length());
    const qsizetype hourEnd = pattern.lastIndexOf(u'H') + 1;
    const qsizetype minuteStart = pattern.indexOf(u'm', hourEnd);
    if (hourEnd == 0 || minuteStart <= hourEnd)
        return fallback;
    QString between = pattern.mid(hourEnd, minuteStart - hourEnd);
    between.remove(u'\'');
    return between.isEmpty() ? fallback : between;
}

QString localizedTimeOfDay(int hour, int minute, const LanguageStore& store)
{
    const QString identifier = store.localeIdentifier();
    const QDateTime moment(QDate(2001, 1, 1),
                           QTime(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59)),
                           QTimeZone::utc());
    // On a 12-hour clock with the words for the parts of the day the short time writes, where it
    // writes a 12-hour clock itself.
    QString skeleton = QStringLiteral("Hmm");
    if (writesTwelveHourClock(identifier)) {
        const QString shortTime = shortTimeSkeleton(identifier);
        const bool twelveHour = shortTime.contains(u'h') || shortTime.contains(u'K');
        skeleton = twelveHour ? shortTime : QStringLiteral("hmm");
    }
    return formatted(moment, skeleton, QTimeZone::utc(), identifier);
}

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
