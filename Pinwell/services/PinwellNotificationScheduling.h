#pragma once

#include "Pinwell/model/Continuation.h"
#include "Platform/NotificationCenter.h"

#include <QUuid>
#include <functional>
#include <qcoro/qcorotask.h>

namespace pinwell {

// The controller's view of the notification service: one cue's notifications at a time.
class PinwellNotificationScheduling {
public:
    virtual ~PinwellNotificationScheduling() = default;

    // Schedules, replaces or removes the notification of a cue set aside until later.
    virtual QCoro::Task<platform::Status<platform::NotificationError>>
    scheduleLaterNotification(Continuation cue) = 0;
    // Schedules, replaces or cancels the reminder of a note cue.
    virtual QCoro::Task<platform::Status<platform::NotificationError>>
    scheduleNoteReminder(Continuation cue) = 0;
    // Removes the cue's pending and shown "later" notification.
    virtual void removeNotifications(const QUuid& cueID) = 0;
    // Removes the cue's pending and shown note reminder.
    virtual void cancelNoteReminder(const QUuid& cueID) = 0;
    // Asks whether notifications may be shown; `completion` runs on the main thread.
    virtual void requestAuthorization(std::function<void(bool granted)> completion) = 0;
};

} // namespace pinwell
