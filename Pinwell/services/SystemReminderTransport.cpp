#include "Pinwell/services/SystemReminderTransport.h"

namespace pinwell {

SystemReminderTransport::SystemReminderTransport(platform::NotificationCenter& center)
    : m_center(center)
{
}

QCoro::Task<bool> SystemReminderTransport::isAuthorized()
{
    return m_center.isAuthorized();
}

QCoro::Task<std::vector<ReminderRequestSnapshot>> SystemReminderTransport::pendingRequests()
{
    const auto requests = co_await m_center.pendingRequests();
    std::vector<ReminderRequestSnapshot> snapshots;
    snapshots.reserve(requests.size());
    for (const auto& request : requests)
        snapshots.push_back(ReminderRequestSnapshot::of(request));
    co_return snapshots;
}

QCoro::Task<std::vector<ReminderRequestSnapshot>> SystemReminderTransport::deliveredRequests()
{
    const auto delivered = co_await m_center.deliveredNotifications();
    std::vector<ReminderRequestSnapshot> snapshots;
    snapshots.reserve(delivered.size());
    for (const auto& notification : delivered)
        snapshots.push_back(ReminderRequestSnapshot::of(notification.request, notification.date));
    co_return snapshots;
}

void SystemReminderTransport::removePendingRequests(const QStringList& identifiers)
{
    m_center.removePendingRequests(identifiers);
}

void SystemReminderTransport::removeDeliveredRequests(const QStringList& identifiers)
{
    m_center.removeDeliveredNotifications(identifiers);
}

QCoro::Task<platform::Status<platform::NotificationError>>
SystemReminderTransport::addRequest(platform::NotificationRequest request)
{
    return m_center.add(std::move(request));
}

} // namespace pinwell
