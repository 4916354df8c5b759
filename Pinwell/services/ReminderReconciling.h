#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/services/ReminderReport.h"

#include <QDateTime>
#include <QList>
#include <qcoro/qcorotask.h>

namespace pinwell {

// Brings the system's notifications in line with the whole cue list and keeps the record of
// which reminder occurrences were delivered or seen.
class ReminderReconciling {
public:
    virtual ~ReminderReconciling() = default;

    // `cues` is the whole list, done cues included; `switchedOn` the user's notification
    // setting. Never fails.
    virtual QCoro::Task<ReminderReport> reconcileReminders(QList<Continuation> cues,
                                                           bool switchedOn, QDateTime now) = 0;
    // Records that the user has seen these cues in the program.
    virtual void markRemindersReviewed(const QList<Continuation>& cues) = 0;
    // Removes every pending and shown notification of the program and the record of deliveries,
    // as when all cue data is deleted.
    virtual QCoro::Task<void> forgetAllReminders() = 0;
};

} // namespace pinwell
