#pragma once

#include "Pinwell/services/SandboxReminderTransport.h"

namespace pinwell {

// The reminder transport over the program's notification center.
class SandboxSystemReminderTransport final : public SandboxReminderTransport {
public:
    explicit SandboxSystemReminderTransport(platform::NotificationCenter& center);

    QCoro::Task<bool> isAuthorized() override;
    QCoro::Task<std::vector<SandboxReminderRequestSnapshot>> pendingRequests() override;
    QCoro::Task<std::vector<SandboxReminderRequestSnapshot>> deliveredRequests() override;
    void removePendingRequests(const QStringList& identifiers) override;
    void removeDeliveredRequests(const QStringList& identifiers) override;
    QCoro::Task<platform::Status<platform::NotificationError>>
    addRequest(platform::NotificationRequest request) override;

private:
    platform::NotificationCenter& m_center;
};

} // namespace pinwell
