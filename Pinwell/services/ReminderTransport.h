#pragma once

#include "Platform/NotificationCenter.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace pinwell {

// One pending request or one delivered notification, as the reminder reconciliation reads it.
struct ReminderRequestSnapshot {
    QString identifier;
    std::optional<QString> cueID;         // user info "cueID", when it is text
    std::optional<double> reminderDate;   // user info "reminderDate", when it is a number
    std::optional<QDateTime> deliveredAt; // absent for a pending request
    QString subtitle;                     // empty when the request has none
    std::optional<QString> body;

    bool operator==(const ReminderRequestSnapshot&) const = default;

    // The snapshot of a request; title, trigger and other user-info keys are not read.
    static ReminderRequestSnapshot of(const platform::NotificationRequest& request,
                                      std::optional<QDateTime> deliveredAt = std::nullopt);
};

// The six things the reminder reconciliation needs from the system's notifications.
class ReminderTransport {
public:
    virtual ~ReminderTransport() = default;

    virtual QCoro::Task<bool> isAuthorized() = 0;
    virtual QCoro::Task<std::vector<ReminderRequestSnapshot>> pendingRequests() = 0;
    virtual QCoro::Task<std::vector<ReminderRequestSnapshot>> deliveredRequests() = 0;
    virtual void removePendingRequests(const QStringList& identifiers) = 0;
    virtual void removeDeliveredRequests(const QStringList& identifiers) = 0;
    virtual QCoro::Task<platform::Status<platform::NotificationError>>
    addRequest(platform::NotificationRequest request) = 0;
};

} // namespace pinwell
