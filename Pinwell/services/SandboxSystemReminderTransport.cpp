#include "Pinwell/services/SandboxSystemReminderTransport.h"

namespace pinwell {

SandboxSystemReminderTransport::SandboxSystemReminderTransport(platform::NotificationCenter& center)
    : m_center(center)
{
}

QCoro::Task<bool> SandboxSystemReminderTransport::isAuthorized()
{
    return m_center.isAuthorized();
}

QCoro::Task<std::vector<SandboxReminderRequestSnapshot>>
SandboxSystemReminderTransport::pendingRequests()
{
    const auto requests = co_await m_center.pendingRequests();
    std::vector<SandboxReminderRequestSnapshot> snapshots;
    snapshots.reserve(requests.size());
    for (const auto& request : requests)
        snapshots.push_back(SandboxReminderRequestSnapshot::of(request));
    co_return snapshots;
}

QCoro::Task<std::vector<SandboxReminderRequestSnapshot>>
SandboxSystemReminderTransport::deliveredRequests()
{
    const auto delivered = co_await m_center.deliveredNotifications();
    std::vector<SandboxReminderRequestSnapshot> snapshots;
    snapshots.reserve(delivered.size());
    for (const auto& notification : delivered)
        snapshots.push_back(
            SandboxReminderRequestSnapshot::of(notification.request, notification.date));
    co_return snapshots;
}

void SandboxSystemReminderTransport::removePendingRequests(const QStringList& identifiers)
{
    m_center.removePendingRequests(identifiers);
}

void SandboxSystemReminderTransport::removeDeliveredRequests(const QStringList& identifiers)
{
    m_center.removeDeliveredNotifications(identifiers);
}

QCoro::Task<platform::Status<platform::NotificationError>>
SandboxSystemReminderTransport::addRequest(platform::NotificationRequest request)
{
    return m_center.add(std::move(request));
}

} // namespace pinwell
