/*
 * Asks the notification server what it can show, escapes the body if the server reads markup, then
 * sends the notice.
 */
#include "Pinwell/app/DesktopNotice.h"

#include "Platform/NotificationServer.h"

namespace pinwell {

QCoro::Task<void> DesktopNotice::post(QString title, QString body)
{
    // Kept apart from this object, which may be gone once the wait for the capabilities ends.
    platform::NotificationServer& server = m_server;
    const std::optional<QStringList> capabilities = co_await server.capabilities();
    if (!capabilities)
        co_return;
    if (capabilities->contains(QStringLiteral("body-markup")))
        body = body.toHtmlEscaped();
    co_await server.notify(title, body);
}

void DesktopNotice::show(const QString& title, const QString& body)
{
    post(title, body);
}

} // namespace pinwell
