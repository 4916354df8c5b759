#include "Pinwell/services/ReminderSnoozeOption.h"

#include "Pinwell/languages/LanguageStore.h"

namespace pinwell {

QString label(ReminderSnoozeOption option)
{
    switch (option) {
    case ReminderSnoozeOption::tenMinutes:
        return QStringLiteral("In 10 Minutes");
    case ReminderSnoozeOption::thirtyMinutes:
        return QStringLiteral("In 30 Minutes");
    case ReminderSnoozeOption::oneHour:
        return QStringLiteral("In 1 Hour");
    case ReminderSnoozeOption::tomorrowMorning:
        return QStringLiteral("Tomorrow Morning");
    }
    return {};
}

QString localizedLabel(ReminderSnoozeOption option, const LanguageStore& store)
{
    return store.lookup(label(option));
}

QDateTime snoozeDate(ReminderSnoozeOption option, const QDateTime& now, const QTimeZone& timeZone)
{
    switch (option) {
    case ReminderSnoozeOption::tenMinutes:
        return now.addSecs(600);
    case ReminderSnoozeOption::thirtyMinutes:
        return now.addSecs(1800);
    case ReminderSnoozeOption::oneHour:
        return now.addSecs(3600);
    case ReminderSnoozeOption::tomorrowMorning:
        break;
    }
    const QDateTime local = now.toTimeZone(timeZone.isValid() ? timeZone : QTimeZone::utc());
    QDateTime base = local.addDays(1);
    if (!base.isValid())
        base = now.addSecs(86400);
    // A 09:00 that the clocks skip becomes the first time after it.
    const QDateTime morning(base.date(), QTime(9, 0), base.timeZone());
    return morning.isValid() ? morning.toUTC() : base.toUTC();
}

} // namespace pinwell
