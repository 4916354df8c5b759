#include "Platform/linux/DBusNameOwner.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace pinwell::platform {

namespace {
constexpr int callTimeoutMs = 250;
}

DBusNameOwner::DBusNameOwner(QDBusConnection bus, QString name, QObject* parent)
    : QObject(parent), m_name(std::move(name))
{
    if (!bus.isConnected())
        return;
    auto* watcher =
        new QDBusServiceWatcher(m_name, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                m_ownerAnnounced = true;
                setOwner(newOwner);
            });
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ask << m_name;
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(ask, callTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QString> reply = *call;
                // An announcement that arrived meanwhile is newer than this answer.
                if (!m_ownerAnnounced && reply.isValid())
                    setOwner(reply.value());
            });
}

bool DBusNameOwner::sent(const QDBusMessage& message) const
{
    return !m_owner.isEmpty() && message.service() == m_owner;
}

void DBusNameOwner::setOwner(const QString& owner)
{
    if (owner == m_owner)
        return;
    m_owner = owner;
    emit ownerChanged(owner);
}

} // namespace pinwell::platform
