#pragma once

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/services/ReminderReport.h"
#include "Pinwell/ui-kit/Hugeicon.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

namespace pinwell {

// A cue's state as a person reads it: "Done", "Later" (set aside into the future) or "Waiting"
// (English), with its glyph.
struct CueStatus {
    QString title;
    Hugeicon icon;
    bool operator==(const CueStatus&) const = default;
};
CueStatus cueStatusText(const Continuation& cue, const QDateTime& now);

// What can be said about a cue's notification when the last reconciliation said nothing about it
// (English). A reminder still ahead is "Reminder is set": nothing has been tried yet, so nothing
// can be wrong.
QString notificationStatusText(const Continuation& cue, bool systemNotifications,
                               const QDateTime& now);

// What the cue's notification did, from the reconciliation's report, translated.
QString timeAlertText(const Continuation& cue, const ReminderReport& report,
                      bool systemNotifications, const QDateTime& now, const LanguageStore& store);

// The lines of a reminder, translated: its state and date in the current time zone, then which
// clock the date follows (two lines: the zone it was set in and the travel sentence, when that
// zone differs from the current one and is known; else one line saying it is local time).
QStringList reminderDetailLines(const Continuation& cue, const QDateTime& date,
                                const QDateTime& now, const QTimeZone& currentZone,
                                const LanguageStore& store);

} // namespace pinwell
