#pragma once

#include "Pinwell/services/PinwellNotificationScheduling.h"
#include "Pinwell/services/ReminderReconciling.h"
#include "Pinwell/services/ReminderTransport.h"
#include "Platform/Clock.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"

#include <QHash>
#include <QTimeZone>
#include <memory>

namespace pinwell {

class LanguageStore;

// The one object through which the program shows reminders as system notifications: it
// schedules one cue's notification at a time, reconciles all of them against the cue list, and
// keeps the delivery ledger in the user defaults.
//
// Main thread only.
class PinwellNotificationService final : public PinwellNotificationScheduling,
                                         public ReminderReconciling {
public:
    PinwellNotificationService(std::unique_ptr<ReminderTransport> transport,
                               platform::NotificationCenter& center,
                               platform::UserDefaults& defaults, platform::Clock& clock,
                               const LanguageStore& language,
                               std::optional<QTimeZone> timeZone = std::nullopt);

    QCoro::Task<platform::Status<platform::NotificationError>>
    scheduleLaterNotification(Continuation cue) override;
    QCoro::Task<platform::Status<platform::NotificationError>>
    scheduleNoteReminder(Continuation cue) override;
    void removeNotifications(const QUuid& cueID) override;
    void cancelNoteReminder(const QUuid& cueID) override;
    void requestAuthorization(std::function<void(bool granted)> completion) override;

    QCoro::Task<ReminderReport> reconcileReminders(QList<Continuation> cues, bool switchedOn,
                                                   QDateTime now) override;
    void markRemindersReviewed(const QList<Continuation>& cues) override;
    QCoro::Task<void> forgetAllReminders() override;

    // The ledger: delivery key to "delivered", "reviewed" or any other text kept as it is.
    // Empty when nothing is stored or the stored value is not a dictionary of texts.
    QHash<QString, QString> deliveryLedger() const;

    static inline const QString ledgerKey = QStringLiteral("sandboxReminderDeliveryLedgerV1");
    static QString noteReminderIdentifier(const QUuid& cueID);

private:
    void storeLedger(const QHash<QString, QString>& ledger);
    struct Desired;
    struct Plan;
    Plan plan(const QList<Continuation>& cues, bool switchedOn, bool allowed, const QDateTime& now,
              const std::vector<ReminderRequestSnapshot>& shown) const;
    void removeStale(const Plan& plan, const std::vector<ReminderRequestSnapshot>& pending,
                     const std::vector<ReminderRequestSnapshot>& shown);
    platform::NotificationRequest reconciledRequest(const Desired& desired,
                                                    const QString& subtitle) const;

    std::unique_ptr<ReminderTransport> m_transport;
    platform::NotificationCenter& m_center;
    platform::UserDefaults& m_defaults;
    platform::Clock& m_clock;
    const LanguageStore& m_language;
    // The user's current time zone: the one given, else the system's as it is at each call (the
    // service lives as long as the program, and the user may change zones meanwhile).
    QTimeZone timeZone() const;
    // The body of a cue's notifications: what the cue says, as it was stored.
    QString body(const Continuation& cue) const;

    std::optional<QTimeZone> m_timeZone;
};

} // namespace pinwell
