#include "Pinwell/services/ReminderTexts.h"
#include "Pinwell/languages/IcuText.h"

#include "Pinwell/services/ReminderReport.h"

#include <QHash>
#include <QMutex>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace pinwell {

namespace {

std::unique_ptr<icu::SimpleDateFormat> makeFormat(const QString& localeID, const QString& zoneID)
{
    const icu::Locale locale = icuLocale(localeID);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator)
        return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(u"EEEMMMdyyyyjm", status);
    if (U_FAILURE(status))
        return nullptr;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status))
        return nullptr;
    format->adoptTimeZone(icu::TimeZone::createTimeZone(toIcu(zoneID)));
    return format;
}

// Making a formatter costs far more than using one, and a reconciliation writes a date for
// every reminder: formatters are kept per locale and time zone.
QString formatted(const QDateTime& date, const QString& localeID, const QString& zoneID)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> formats;
    const QString key = localeID + QLatin1Char('|') + zoneID;
    QMutexLocker lock(&mutex);
    auto format = formats.value(key);
    if (!format) {
        format = makeFormat(localeID, zoneID);
        if (!format)
            return date.toString(Qt::ISODate);
        if (formats.size() > 32)
            formats.clear();
        formats.insert(key, format);
    }
    icu::UnicodeString text;
    format->format(static_cast<UDate>(date.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

} // namespace

std::optional<QString> reminderStatusText(const Continuation& cue, const QDateTime& now)
{
    const auto due = effectiveReminderDate(cue);
    if (!due)
        return std::nullopt;
    if (cue.completedAt)
        return LanguageStore::localized(QStringLiteral("Completed reminder"));
    if (*due > now)
        return LanguageStore::localized(QStringLiteral("Scheduled"));
    const bool recent = due->msecsTo(now) < 60'000;
    return LanguageStore::localized(recent ? QStringLiteral("Reminder due")
                                           : QStringLiteral("Due earlier"));
}

QString reminderDateText(const QDateTime& date, const QTimeZone& timeZone,
                         const LanguageStore& store)
{
    return ReminderDateWriter(timeZone, store).text(date);
}

ReminderDateWriter::ReminderDateWriter(const QTimeZone& timeZone, const LanguageStore& store)
    : m_localeID(store.localeIdentifier()),
      m_zoneID(timeZone.isValid() ? QString::fromUtf8(timeZone.id()) : QStringLiteral("UTC"))
{
}

QString ReminderDateWriter::text(const QDateTime& date) const
{
    return formatted(date, m_localeID, m_zoneID);
}

QString reminderTimeZoneText(const QString& timeZoneID)
{
    if (timeZoneID.contains(QLatin1Char('/')) && !timeZoneID.startsWith(QLatin1String("Etc/"))) {
        QString name = timeZoneID.mid(timeZoneID.lastIndexOf(QLatin1Char('/')) + 1);
        name.replace(QLatin1Char('_'), QLatin1Char(' '));
        return LanguageStore::localized(QStringLiteral("{0} time"))
            .replace(QStringLiteral("{0}"), name);
    }
    return LanguageStore::localized(QStringLiteral("your previous time zone"));
}

} // namespace pinwell
