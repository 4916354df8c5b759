#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/services/ReminderAlertState.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

namespace pinwell {

// What the reminder reconciliation tells the program: whether notifications are allowed, each
// reminder's alert state, and the due reminders to catch up on.
struct ReminderReport {
    std::optional<bool> authorizationAllowed; // absent while unknown
    QHash<QUuid, ReminderAlertState> states;
    QList<QUuid> catchUpIDs; // in due order

    bool operator==(const ReminderReport&) const = default;

    // Names one reminder occurrence: the cue's UUID text, ":" and the whole seconds since 1970
    // of its reminder time, rounded down. None for a cue without a reminder time.
    static std::optional<QString> deliveryKey(const Continuation& cue);

    // The open cues whose reminder time has come, that were not returned to since, and whose
    // delivery key is not among `ledgerKeys`: earliest first, equal times by UUID text.
    static QList<QUuid> catchUpCandidates(const QList<Continuation>& cues, const QDateTime& now,
                                          const QSet<QString>& ledgerKeys);
};

// The reminder time of a cue: only a note with `noteReminderAt` has one; it is
// `snoozedUntil` when the cue is set aside, else `noteReminderAt`.
std::optional<QDateTime> effectiveReminderDate(const Continuation& cue);

// Whole seconds since 1970 of `date`, rounded down (towards the past).
qint64 floorSecondsSinceEpoch(const QDateTime& date);

} // namespace pinwell
