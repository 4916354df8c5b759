#include "Pinwell/services/ReminderTexts.h"

#include "Pinwell/languages/LocalizedDates.h"
#include "Pinwell/services/ReminderReport.h"

namespace pinwell {

std::optional<QString> reminderStatusText(const Continuation& cue, const QDateTime& now,
                                          const LanguageStore& store)
{
    const auto due = effectiveReminderDate(cue);
    if (!due)
        return std::nullopt;
    if (cue.completedAt)
        return store.lookup(QStringLiteral("Completed reminder"));
    if (*due > now)
        return store.lookup(QStringLiteral("Scheduled"));
    const bool recent = due->msecsTo(now) < 60'000;
    return store.lookup(recent ? QStringLiteral("Reminder due") : QStringLiteral("Due earlier"));
}

QString reminderDateText(const QDateTime& date, const QTimeZone& timeZone,
                         const LanguageStore& store)
{
    return ReminderDateWriter(timeZone, store).text(date);
}

ReminderDateWriter::ReminderDateWriter(const QTimeZone& timeZone, const LanguageStore& store)
    : m_localeID(store.localeIdentifier()), m_zone(timeZone.isValid() ? timeZone : QTimeZone::utc())
{
}

QString ReminderDateWriter::text(const QDateTime& date) const
{
    return localizedDateText(date, QStringLiteral("EEEMMMdyyyyjm"), m_zone, m_localeID);
}

QString reminderTimeZoneText(const QString& timeZoneID, const LanguageStore& store)
{
    if (timeZoneID.contains(QLatin1Char('/')) && !timeZoneID.startsWith(QLatin1String("Etc/"))) {
        QString name = timeZoneID.mid(timeZoneID.lastIndexOf(QLatin1Char('/')) + 1);
        name.replace(QLatin1Char('_'), QLatin1Char(' '));
        return store.lookupFilled(QStringLiteral("{0} time"), {name});
    }
    return store.lookup(QStringLiteral("your previous time zone"));
}

} // namespace pinwell
