#include "Pinwell/services/ReminderTexts.h"

#include "Pinwell/language-engine/LanguageEngine.h"
#include "Pinwell/languages/LocalizedDates.h"
#include "Pinwell/services/ReminderReport.h"

namespace pinwell {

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
    : m_localeID(store.localeIdentifier()), m_zone(timeZone.isValid() ? timeZone : QTimeZone::utc())
{
}

QString ReminderDateWriter::text(const QDateTime& date) const
{
    return localizedDateText(date, QStringLiteral("EEEMMMdyyyyjm"), m_zone, m_localeID);
}

QString reminderBodyText(const Continuation& cue)
{
    const auto* note = cue.payload.as<ContinuationPayload::Note>();
    if (!note || !cue.noteReminderAt)
        return cue.payload.summary();
    ReminderCalendar calendar = ReminderCalendar::current();
    if (cue.reminderTimeZoneID)
        calendar = calendar.withTimeZone(cue.reminderTimeZoneID->toUtf8());
    const QDateTime read = cue.createdAt.isValid() ? cue.createdAt : *cue.noteReminderAt;
    const LanguageEngine::Analysis analysis = LanguageEngine::analyze(note->text, read, calendar);
    return LanguageEngine::withoutPhrases(note->text, analysis.reminderPhrases);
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
