#include "Platform/fake/FakeNotificationServer.h"

namespace pinwell::platform {

QCoro::Task<std::optional<QStringList>> FakeNotificationServer::capabilities()
{
    ++capabilityCalls;
    if (!available)
        co_return std::nullopt;
    co_return QStringList(serverCapabilities);
}

QCoro::Task<std::optional<NotificationServer::Posted>>
FakeNotificationServer::notify(QString summary, QString body)
{
    co_await answers.wait();
    if (!available)
        co_return std::nullopt;
    const Posted posted{m_nextID++, instance};
    shown.push_back({summary, body, posted});
    co_return posted;
}

void FakeNotificationServer::close(const Posted& posted)
{
    closed.push_back(posted);
}

} // namespace pinwell::platform
