#include "Platform/linux/AtspiAccessibilitySwitch.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QPointer>
#include <qcoro/qcorodbuspendingcall.h>

namespace pinwell::platform {

namespace {

const QString launcherService = QStringLiteral("org.a11y.Bus");
const QString launcherPath = QStringLiteral("/org/a11y/bus");
const QString statusInterface = QStringLiteral("org.a11y.Status");
const QString dbusProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString enabledProperty = QStringLiteral("IsEnabled");

QDBusMessage statusPropertyCall(const QString& method)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(launcherService, launcherPath, dbusProperties, method);
    message << statusInterface << enabledProperty;
    return message;
}

} // namespace

AtspiAccessibilitySwitch::AtspiAccessibilitySwitch(QDBusConnection sessionBus, QObject* parent)
    : AccessibilitySwitch(parent), m_session(std::move(sessionBus)),
      m_launcherWatch(launcherService, m_session,
                      QDBusServiceWatcher::WatchForRegistration |
                          QDBusServiceWatcher::WatchForUnregistration)
{
    m_session.connect(launcherService, launcherPath, dbusProperties,
                      QStringLiteral("PropertiesChanged"), this,
                      SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    connect(&m_launcherWatch, &QDBusServiceWatcher::serviceRegistered, this, [this] { read(); });
    connect(&m_launcherWatch, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        ++m_reports;
        publish(false);
    });
    read();
}

QCoro::Task<bool> AtspiAccessibilitySwitch::read()
{
    QPointer<AtspiAccessibilitySwitch> self(this);
    const quint64 reportsBefore = m_reports;
    QDBusPendingCall pending =
        m_session.asyncCall(statusPropertyCall(QStringLiteral("Get")), int(callTimeout.count()));
    co_await pending;
    const QDBusMessage reply = pending.reply();
    const bool on = reply.type() == QDBusMessage::ReplyMessage &&
                    reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
    if (!self)
        co_return on;
    if (m_reports != reportsBefore)
        co_return m_isOn; // a report newer than this answer holds already
    publish(on);
    co_return on;
}

QCoro::Task<bool> AtspiAccessibilitySwitch::turnOn()
{
    QPointer<AtspiAccessibilitySwitch> self(this);
    QDBusMessage message = statusPropertyCall(QStringLiteral("Set"));
    message << QVariant::fromValue(QDBusVariant(true));
    QDBusPendingCall pending = m_session.asyncCall(message, int(callTimeout.count()));
    co_await pending;
    if (!self)
        co_return false;
    co_return co_await read();
}

void AtspiAccessibilitySwitch::propertiesChanged(const QString& interface,
                                                 const QVariantMap& changed,
                                                 const QStringList& invalidated)
{
    if (interface != statusInterface)
        return;
    if (changed.contains(enabledProperty)) {
        ++m_reports;
        publish(changed.value(enabledProperty).toBool());
    } else if (invalidated.contains(enabledProperty)) {
        read();
    }
}

void AtspiAccessibilitySwitch::publish(bool on)
{
    if (on == m_isOn)
        return;
    m_isOn = on;
    emit isOnChanged(on);
}

} // namespace pinwell::platform
