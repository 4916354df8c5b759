#include "Platform/fake/FakeNotificationCenter.h"

#include <QSet>
#include <algorithm>

namespace pinwell::platform {

// Members are returned as copies: QCoro's return_value moves from any non-const lvalue.

QCoro::Task<bool> FakeNotificationCenter::isAuthorized()
{
    co_return bool(authorized);
}

QCoro::Task<std::vector<NotificationRequest>> FakeNotificationCenter::pendingRequests()
{
    co_return std::vector<NotificationRequest>(pendingList);
}

QCoro::Task<std::vector<DeliveredNotification>> FakeNotificationCenter::deliveredNotifications()
{
    co_return std::vector<DeliveredNotification>(deliveredList);
}

void FakeNotificationCenter::removePendingRequests(const QStringList& identifiers)
{
    pendingRemovals.push_back(identifiers);
    const QSet<QString> names(identifiers.begin(), identifiers.end());
    std::erase_if(pendingList, [&](const auto& r) { return names.contains(r.identifier); });
}

void FakeNotificationCenter::removeDeliveredNotifications(const QStringList& identifiers)
{
    deliveredRemovals.push_back(identifiers);
    const QSet<QString> names(identifiers.begin(), identifiers.end());
    std::erase_if(deliveredList,
                  [&](const auto& d) { return names.contains(d.request.identifier); });
}

QCoro::Task<Status<NotificationError>> FakeNotificationCenter::add(NotificationRequest request)
{
    added.push_back(request);
    if (failures.contains(request.identifier))
        co_return fail(failures.value(request.identifier));
    std::erase_if(pendingList, [&](const auto& r) { return r.identifier == request.identifier; });
    pendingList.push_back(std::move(request));
    co_return ok();
}

bool FakeNotificationCenter::deliver(const QString& identifier, const QDateTime& date)
{
    const auto it = std::find_if(pendingList.begin(), pendingList.end(),
                                 [&](const auto& r) { return r.identifier == identifier; });
    if (it == pendingList.end())
        return false;
    deliveredList.push_back({*it, date});
    pendingList.erase(it);
    return true;
}

const NotificationRequest* FakeNotificationCenter::pending(const QString& identifier) const
{
    for (const auto& request : pendingList)
        if (request.identifier == identifier)
            return &request;
    return nullptr;
}

} // namespace pinwell::platform
