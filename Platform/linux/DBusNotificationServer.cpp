#include "Platform/linux/DBusNotificationServer.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>
#include <qcoro/qcorodbuspendingcall.h>

namespace pinwell::platform {

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");

QDBusMessage notificationsCall(const QString& destination, const QString& method)
{
    return QDBusMessage::createMethodCall(destination, objectPath, interfaceName, method);
}

QCoro::Task<QDBusMessage> send(QDBusConnection connection, QDBusMessage message, int timeoutMs)
{
    const QDBusPendingCall pending = connection.asyncCall(message, timeoutMs);
    co_return co_await pending;
}

bool isReply(const QDBusMessage& reply, int arguments)
{
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == arguments;
}

} // namespace

struct DBusNotificationServer::State {
    QDBusConnection connection;
    int timeoutMs;
    QString busId; // the bus's own id, asked once
};

namespace {

QCoro::Task<QString> busIdOf(std::shared_ptr<DBusNotificationServer::State> state)
{
    if (!state->busId.isEmpty())
        co_return QString(state->busId);
    const QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
    const QDBusMessage reply = co_await send(state->connection, message, state->timeoutMs);
    if (isReply(reply, 1) && reply.arguments().at(0).typeId() == QMetaType::QString)
        state->busId = reply.arguments().at(0).toString();
    co_return QString(state->busId); // a copy: QCoro moves from lvalues
}

QCoro::Task<std::optional<QStringList>>
capabilitiesOn(std::shared_ptr<DBusNotificationServer::State> state)
{
    const QDBusMessage reply = co_await send(
        state->connection, notificationsCall(serviceName, QStringLiteral("GetCapabilities")),
        state->timeoutMs);
    if (!isReply(reply, 1) || reply.arguments().at(0).typeId() != QMetaType::QStringList)
        co_return std::nullopt;
    co_return reply.arguments().at(0).toStringList();
}

QCoro::Task<std::optional<NotificationServer::Posted>>
notifyOn(std::shared_ptr<DBusNotificationServer::State> state, QString summary, QString body)
{
    QDBusMessage message = notificationsCall(serviceName, QStringLiteral("Notify"));
    message << DBusNotificationServer::applicationName() << quint32(0) << QString() << summary
            << body << QStringList() << QVariantMap() << qint32(-1);
    const QDBusMessage reply = co_await send(state->connection, message, state->timeoutMs);
    if (!isReply(reply, 1) || reply.arguments().at(0).typeId() != QMetaType::UInt ||
        reply.service().isEmpty())
        co_return std::nullopt;
    const quint32 id = reply.arguments().at(0).toUInt();
    const QString sender = reply.service();
    const QString busId = co_await busIdOf(state);
    if (busId.isEmpty())
        co_return std::nullopt;
    co_return NotificationServer::Posted{id, sender + QLatin1Char('@') + busId};
}

QCoro::Task<void> closeOn(std::shared_ptr<DBusNotificationServer::State> state,
                          NotificationServer::Posted posted)
{
    const qsizetype at = posted.instance.lastIndexOf(QLatin1Char('@'));
    if (at <= 0)
        co_return;
    const QString sender = posted.instance.left(at);
    const QString busId = co_await busIdOf(state);
    if (busId.isEmpty() || busId != posted.instance.mid(at + 1))
        co_return;
    // Sent to the unique name, not the well-known one: a server that has restarted since has
    // another unique name, and the call then reaches nobody.
    QDBusMessage message = notificationsCall(sender, QStringLiteral("CloseNotification"));
    message.setAutoStartService(false);
    message << posted.id;
    co_await send(state->connection, message, state->timeoutMs);
}

} // namespace

DBusNotificationServer::DBusNotificationServer(QDBusConnection connection,
                                               std::chrono::milliseconds timeout)
    : m_state(std::make_shared<State>(State{std::move(connection), int(timeout.count()), {}}))
{
}

DBusNotificationServer::~DBusNotificationServer() = default;

QString DBusNotificationServer::applicationName()
{
    return QStringLiteral("Pinwell");
}

QCoro::Task<std::optional<QStringList>> DBusNotificationServer::capabilities()
{
    return capabilitiesOn(m_state);
}

QCoro::Task<std::optional<NotificationServer::Posted>>
DBusNotificationServer::notify(QString summary, QString body)
{
    return notifyOn(m_state, std::move(summary), std::move(body));
}

void DBusNotificationServer::close(const Posted& posted)
{
    closeOn(m_state, posted);
}

} // namespace pinwell::platform
