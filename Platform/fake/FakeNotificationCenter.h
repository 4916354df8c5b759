#pragma once

#include "Platform/NotificationCenter.h"

#include <QHash>
#include <vector>

namespace pinwell::platform {

// A notification center in memory that records what it is asked. Nothing fires by itself: a test
// moves a request to the delivered list with `deliver`.
class FakeNotificationCenter final : public NotificationCenter {
public:
    QCoro::Task<bool> isAuthorized() override;
    QCoro::Task<std::vector<NotificationRequest>> pendingRequests() override;
    QCoro::Task<std::vector<DeliveredNotification>> deliveredNotifications() override;
    void removePendingRequests(const QStringList& identifiers) override;
    void removeDeliveredNotifications(const QStringList& identifiers) override;
    QCoro::Task<Status<NotificationError>> add(NotificationRequest request) override;

    // Moves the pending request `identifier` to the delivered list, shown at `date`.
    bool deliver(const QString& identifier, const QDateTime& date);
    const NotificationRequest* pending(const QString& identifier) const;

    bool authorized = true;
    std::vector<NotificationRequest> pendingList;
    std::vector<DeliveredNotification> deliveredList;
    QHash<QString, NotificationError> failures; // identifiers whose add fails
    std::vector<NotificationRequest> added;     // every add, in order, also the failed ones
    std::vector<QStringList> pendingRemovals;   // every removePendingRequests call
    std::vector<QStringList> deliveredRemovals; // every removeDeliveredNotifications call
};

} // namespace pinwell::platform
