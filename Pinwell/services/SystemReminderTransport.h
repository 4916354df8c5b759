#pragma once

#include "Pinwell/services/ReminderTransport.h"

namespace pinwell {

// The reminder transport over the program's notification center.
class SystemReminderTransport final : public ReminderTransport {
public:
    explicit SystemReminderTransport(platform::NotificationCenter& center);

    QCoro::Task<bool> isAuthorized() override;
    QCoro::Task<std::vector<ReminderRequestSnapshot>> pendingRequests() override;
    QCoro::Task<std::vector<ReminderRequestSnapshot>> deliveredRequests() override;
    void removePendingRequests(const QStringList& identifiers) override;
    void removeDeliveredRequests(const QStringList& identifiers) override;
    QCoro::Task<platform::Status<platform::NotificationError>>
    addRequest(platform::NotificationRequest request) override;

private:
    platform::NotificationCenter& m_center;
};

} // namespace pinwell
