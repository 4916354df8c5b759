#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/services/PinwellNotificationScheduling.h"
#include "Pinwell/services/ReminderReport.h"

#include <QList>
#include <QObject>
#include <qcoro/qcorotask.h>

namespace pinwell {

class CueOperations;
class CueWaking;
class ReminderReconciling;

// The system notifications brought in line with the cues, the report that gives back (whether
// notifications are allowed, the reminders to catch up on), and the review of those reminders.
// Every refresh runs on the cue operations' mutation chain. Main thread only.
class CueReminders : public QObject {
    Q_OBJECT

    Q_PROPERTY(
        pinwell::ReminderReport reminderReport READ reminderReport NOTIFY reminderReportChanged)

public:
    // Owned by whoever builds the reminders and outliving them. A notification service that
    // does not reconcile leaves the report empty.
    struct Services {
        CueOperations& cues;
        PinwellNotificationScheduling& notificationService;
        // Which reminders the pill has shown.
        const CueWaking& waking;
    };

    explicit CueReminders(Services services, QObject* parent = nullptr);
    ~CueReminders() override;

    const ReminderReport& reminderReport() const { return m_reminderReport; }

    // Brings the system notifications in line with the cues and publishes the report.
    QCoro::Task<void> reconcileReminders();
    // reconcileReminders, then clears notificationRefreshQueued; queued on the chain.
    QCoro::Task<void> refreshNotifications();
    // Queues refreshNotifications unless one is queued already.
    void queueNotificationRefresh();
    // A refresh waits on the mutation chain; callers that must not pile refreshes up set it
    // when they queue one.
    bool notificationRefreshQueued() const { return m_notificationRefreshQueued; }
    void setNotificationRefreshQueued(bool queued) { m_notificationRefreshQueued = queued; }
    // The reminders the report asks to catch up on that are still due and not yet returned to.
    // A reminder the pill shows (or is about to show, when reminders peek) is returned to
    // there, from the first moment, not only once its return date is saved.
    QList<Continuation> catchUpReminderCues() const;
    // Takes them off the report at once and tells the service they were reviewed.
    void reviewCatchUpReminders();
    // The notification service when it reconciles, else null.
    ReminderReconciling* reconciling() const;

signals:
    void reminderReportChanged();
    // The report changed, a reminder was shown in the pill, or whether the pill shows
    // reminders changed.
    void catchUpRemindersChanged();

private:
    void setReminderReport(const ReminderReport& report);
    bool isReturnedToInPill(const Continuation& cue) const;
    QCoro::Task<void> applyRemindersReviewed(QList<Continuation> cues, QSet<QUuid> ids);

    CueOperations& m_cues;
    PinwellNotificationScheduling& m_notificationService;
    const CueWaking& m_waking;
    ReminderReport m_reminderReport;
    bool m_notificationRefreshQueued = false;
};

} // namespace pinwell
