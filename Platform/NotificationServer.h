#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

namespace pinwell::platform {

// The desktop's notification server: the process that shows notifications on screen.
//
// Every call has a short timeout; a server that is absent, hung or refuses answers "none".
class NotificationServer {
public:
    // One notification the server accepted. `instance` names the server process that showed it,
    // so that it is only ever closed on that same server (ids restart when a server restarts).
    struct Posted {
        quint32 id = 0;
        QString instance;
        bool operator==(const Posted&) const = default;
    };

    virtual ~NotificationServer() = default;

    // The server's capabilities ("body", "body-markup", "actions", ...), or none when it does
    // not answer.
    virtual QCoro::Task<std::optional<QStringList>> capabilities() = 0;
    // Shows a notification. `body` is passed as it is: a caller that uses a server with body
    // markup escapes it first.
    virtual QCoro::Task<std::optional<Posted>> notify(QString summary, QString body) = 0;
    // Takes a notification off the screen; nothing happens when it is already gone. Not awaited.
    virtual void close(const Posted& posted) = 0;
};

} // namespace pinwell::platform
