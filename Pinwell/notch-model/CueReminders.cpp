// The reminder refresh and the review of reminders to catch up on.
#include "CueReminders.h"

#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueWaking.h"
#include "Pinwell/services/ReminderReconciling.h"
#include "Pinwell/storage/PinwellPreferences.h"

#include <QPointer>

namespace pinwell {

// Whether the pill shows a reminder depends on what was peeked and on these three preferences, so
// a change to any of them can change the catch-up list while the report stays the same.
CueReminders::CueReminders(Services services, QObject* parent)
    : QObject(parent), m_cues(services.cues), m_notificationService(services.notificationService),
      m_waking(services.waking)
{
    connect(&m_waking, &CueWaking::peekedRemindersChanged, this,
            &CueReminders::catchUpRemindersChanged);
    PinwellPreferences& preferences = m_cues.preferences();
    for (auto changed :
         {&PinwellPreferences::showNotchChanged, &PinwellPreferences::contextPeeksChanged,
          &PinwellPreferences::isPausedChanged})
        connect(&preferences, changed, this, &CueReminders::catchUpRemindersChanged);
}

CueReminders::~CueReminders() = default;

ReminderReconciling* CueReminders::reconciling() const
{
    return dynamic_cast<ReminderReconciling*>(&m_notificationService);
}

// An equal report emits nothing. A new one emits both signals, because the catch-up list is
// derived from it.
void CueReminders::setReminderReport(const ReminderReport& report)
{
    if (m_reminderReport == report)
        return;
    m_reminderReport = report;
    emit reminderReportChanged();
    emit catchUpRemindersChanged();
}

// Without a reconciling service the report stays as it is. Otherwise the service's answer replaces
// it, unless this object was destroyed during the wait.
QCoro::Task<void> CueReminders::reconcileReminders()
{
    ReminderReconciling* service = reconciling();
    if (!service)
        co_return;
    QPointer<CueReminders> self(this);
    const ReminderReport report = co_await service->reconcileReminders(
        m_cues.continuations(), m_cues.preferences().systemNotifications(), m_cues.clock().now());
    if (!self)
        co_return;
    setReminderReport(report);
}

// The queued flag stays set until the reconciliation has ended, so `queueNotificationRefresh` adds
// nothing while one is waiting or running.
QCoro::Task<void> CueReminders::refreshNotifications()
{
    QPointer<CueReminders> self(this);
    co_await reconcileReminders();
    if (self)
        m_notificationRefreshQueued = false;
}

void CueReminders::queueNotificationRefresh()
{
    if (m_notificationRefreshQueued)
        return;
    m_notificationRefreshQueued = true;
    m_cues.enqueueMutation([this] { return refreshNotifications(); });
}

// Filters the reported ids against the current cues, so deleted, completed or already returned
// ones drop out without a new report. For a reminder due at 09:00, a return at 08:50 keeps it
// listed, and one at 09:00 or later removes it.
QList<Continuation> CueReminders::catchUpReminderCues() const
{
    const QSet<QUuid> ids(m_reminderReport.catchUpIDs.begin(), m_reminderReport.catchUpIDs.end());
    QList<Continuation> cues;
    for (const Continuation& cue : m_cues.continuations()) {
        if (!ids.contains(cue.id) || cue.completedAt || isReturnedToInPill(cue))
            continue;
        const auto due = effectiveReminderDate(cue);
        if (due && (!cue.returnedAt || *cue.returnedAt < *due))
            cues.append(cue);
    }
    return cues;
}

// The pill peeks every due reminder as soon as it can (the program's start, an unlock), and
// that peek is the reminder's return.
bool CueReminders::isReturnedToInPill(const Continuation& cue) const
{
    // A reminder that was already peeked stays returned to, even if the pill or its peeks are
    // switched off afterwards.
    if (m_waking.hasPeeked(cue))
        return true;
    const PinwellPreferences& preferences = m_cues.preferences();
    // Not shown yet, but the pill is free to peek and the reminder qualifies, so listing it here
    // would announce it twice.
    return preferences.showNotch() && preferences.contextPeeks() && !preferences.isPaused() &&
           m_waking.isReminderPeekDue(cue, m_cues.clock().now());
}

// The cues must be collected before the report is cleared, since `catchUpReminderCues` reads the
// ids from it. The list empties at once, while the service is told in turn on the mutation chain.
void CueReminders::reviewCatchUpReminders()
{
    const QList<Continuation> cues = catchUpReminderCues();
    QSet<QUuid> ids;
    for (const Continuation& cue : cues)
        ids.insert(cue.id);
    ReminderReport report = m_reminderReport;
    report.catchUpIDs.clear();
    setReminderReport(report);
    m_cues.enqueueMutation([this, cues, ids] { return applyRemindersReviewed(cues, ids); });
}

QCoro::Task<void> CueReminders::applyRemindersReviewed(QList<Continuation> cues, QSet<QUuid> ids)
{
    if (ReminderReconciling* service = reconciling())
        service->markRemindersReviewed(cues);
    // A reconciliation ahead in the queue may have published these ids again after they were
    // cleared. Only the reviewed ids are removed, so reminders reported since then remain.
    ReminderReport report = m_reminderReport;
    report.catchUpIDs.removeIf([&ids](const QUuid& id) { return ids.contains(id); });
    setReminderReport(report);
    // Nothing is awaited here; this statement is what makes the function a coroutine that yields
    // the task the chain expects.
    co_return;
}

} // namespace pinwell
