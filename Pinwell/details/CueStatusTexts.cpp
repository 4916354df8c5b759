/*
 * Turns a cue's dates and reminder state into sentences for a person. Completion is tested first
 * in the three status functions, so a finished cue never shows a snooze or a reminder problem.
 * cueStatusText and notificationStatusText return English, which doubles as the lookup key;
 * timeAlertText and reminderDetailLines translate through the language store.
 */
#include "Pinwell/details/CueStatusTexts.h"

#include "Pinwell/services/ReminderTexts.h"

namespace pinwell {

CueStatus cueStatusText(const Continuation& cue, const QDateTime& now)
{
    if (cue.completedAt)
        return {QStringLiteral("Done"), Hugeicon::done};
    // The comparison is strict: a cue snoozed until 10:00 is Later at 09:59 and Waiting at 10:00
    // exactly.
    if (cue.snoozedUntil && *cue.snoozedUntil > now)
        return {QStringLiteral("Later"), Hugeicon::later};
    return {QStringLiteral("Waiting"), Hugeicon::active};
}

QString notificationStatusText(const Continuation& cue, bool systemNotifications,
                               const QDateTime& now)
{
    if (cue.completedAt)
        return QStringLiteral("Done · no reminder waiting");
    if (!systemNotifications)
        return QStringLiteral("Notifications are off");
    if (const auto date = effectiveReminderDate(cue)) {
        // A reminder due exactly now already counts as past, so only a date still ahead reads as
        // set.
        if (*date <= now)
            return QStringLiteral("We couldn’t confirm whether the notification appeared");
        return QStringLiteral("Reminder is set");
    }
    return QStringLiteral("Notifications need to be allowed in your desktop’s settings");
}

QString timeAlertText(const Continuation& cue, const ReminderReport& report,
                      bool systemNotifications, const QDateTime& now, const LanguageStore& store)
{
    QString english;
    if (cue.completedAt) {
        english = QStringLiteral("Done · no reminder waiting");
    } else if (const auto state = report.states.constFind(cue.id);
               state != report.states.constEnd()) {
        // The state the report recorded for this cue wins over anything worked out from its dates.
        switch (*state) {
        case ReminderAlertState::scheduled:
            english = QStringLiteral("Reminder is set");
            break;
        case ReminderAlertState::delivered:
            english = QStringLiteral("Notification delivered");
            break;
        case ReminderAlertState::disabled:
            english = QStringLiteral("Notifications are off");
            break;
        case ReminderAlertState::permissionDenied:
            english = QStringLiteral("Allow notifications for Pinwell in your desktop’s settings");
            break;
        case ReminderAlertState::dueUnconfirmed:
            english = QStringLiteral("We couldn’t confirm whether the notification appeared");
            break;
        case ReminderAlertState::failed:
            english = QStringLiteral("We couldn’t set the notification. Your cue is saved.");
            break;
        }
    } else {
        // The fallback's English result goes through the same lookup below, so it must stay
        // untranslated here.
        english = notificationStatusText(cue, systemNotifications, now);
    }
    return store.lookup(english);
}

QStringList reminderDetailLines(const Continuation& cue, const QDateTime& date,
                                const QDateTime& now, const QTimeZone& currentZone,
                                const LanguageStore& store)
{
    const QString status = reminderStatusText(cue, now, store).value_or(store.lookup("Reminder"));
    QStringList lines{status + QStringLiteral(" · ") + reminderDateText(date, currentZone, store)};
    const QString savedID = cue.reminderTimeZoneID.value_or(QString());
    const QTimeZone saved(savedID.toUtf8());
    // Zones are compared by ID, not by offset: a reminder saved in Europe/Berlin and shown in
    // Europe/Paris gets the two extra lines though both clocks agree. An empty, equal or unknown
    // ID gives the local-time line.
    if (!savedID.isEmpty() && savedID != QString::fromUtf8(currentZone.id()) && saved.isValid()) {
        QString original = store.lookup(QStringLiteral("Originally set for {0} in {1}."));
        // Placeholders are filled after the lookup, so a translation may put them in either order.
        original.replace(QStringLiteral("{0}"), reminderDateText(date, saved, store));
        original.replace(QStringLiteral("{1}"), reminderTimeZoneText(savedID, store));
        lines << original
              << store.lookup(QStringLiteral(
                     "If you travel, the reminder still happens at the same moment."));
    } else {
        lines << store.lookup(QStringLiteral("Shown in this computer’s local time."));
    }
    return lines;
}

} // namespace pinwell
