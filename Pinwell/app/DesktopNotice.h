#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace pinwell {

namespace platform {
class NotificationServer;
}

// Tells the person something at once through a desktop notification, for commands that arrive
// while no window of the program is in front (a URL command that could not be carried out).
// The texts are shown as plain text: a server that reads markup gets them escaped. A server that
// is absent or does not answer shows nothing.
class DesktopNotice {
public:
    explicit DesktopNotice(platform::NotificationServer& server) : m_server(server) {}

    // `title` and `body` are ready to show (already in the chosen language). Returns at once.
    void show(const QString& title, const QString& body);
    // The same, finishing once the server has answered (or given up).
    QCoro::Task<void> post(QString title, QString body);

private:
    platform::NotificationServer& m_server;
};

} // namespace pinwell
