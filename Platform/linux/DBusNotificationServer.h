#pragma once

#include "Platform/NotificationServer.h"

#include <QDBusConnection>
#include <chrono>
#include <memory>

namespace pinwell::platform {

// The notification server on the session bus (org.freedesktop.Notifications).
//
// A notification is identified by the id the server gave it and by the server's unique bus name
// together with the bus id, so that `close` never reaches a different server (or a different
// session) that happens to reuse the id.
class DBusNotificationServer final : public NotificationServer {
public:
    explicit DBusNotificationServer(
        QDBusConnection connection = QDBusConnection::sessionBus(),
        std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
    ~DBusNotificationServer() override;

    QCoro::Task<std::optional<QStringList>> capabilities() override;
    QCoro::Task<std::optional<Posted>> notify(QString summary, QString body) override;
    void close(const Posted& posted) override;

    // The name the program shows itself under.
    static QString applicationName();

    struct State;

private:
    // Shared with calls still in flight, which may finish after this object is gone.
    std::shared_ptr<State> m_state;
};

} // namespace pinwell::platform
