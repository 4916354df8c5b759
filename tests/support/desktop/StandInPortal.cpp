#include "support/desktop/StandInPortal.h"

#include <QDBusMessage>
#include <QTimer>
#include <QUuid>

namespace pinwell::test {

namespace {

const QString portalName = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

QDBusConnection connectTo(const QString& busAddress, const QString& name)
{
    return busAddress.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                                : QDBusConnection::connectToBus(busAddress, name);
}

} // namespace

StandInPortal::StandInPortal(uint version, const QString& busAddress)
    : m_version(version),
      m_connectionName(QStringLiteral("stand-in-portal-") + QUuid::createUuid().toString()),
      m_bus(connectTo(busAddress, m_connectionName))
{
}

StandInPortal::~StandInPortal()
{
    leave();
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool StandInPortal::arrive()
{
    return m_bus.registerObject(portalPath, this,
                                QDBusConnection::ExportAllSlots |
                                    QDBusConnection::ExportAllProperties) &&
           m_bus.registerService(portalName);
}

void StandInPortal::leave()
{
    m_bus.unregisterService(portalName);
    m_bus.unregisterObject(portalPath);
}

QDBusObjectPath StandInPortal::OpenFile(const QString& parentWindow, const QString& title,
                                        const QVariantMap& options, const QDBusMessage& message)
{
    return ask({QStringLiteral("OpenFile"), parentWindow, title, options}, message);
}

QDBusObjectPath StandInPortal::SaveFile(const QString& parentWindow, const QString& title,
                                        const QVariantMap& options, const QDBusMessage& message)
{
    return ask({QStringLiteral("SaveFile"), parentWindow, title, options}, message);
}

QDBusObjectPath StandInPortal::ask(Asked request, const QDBusMessage& message)
{
    const QVariantMap options = request.options;
    asked.append(std::move(request));
    QString sender = message.service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString path = portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') +
                         options.value(QStringLiteral("handle_token")).toString();
    // After the reply: a portal answers once the person has chosen.
    QTimer::singleShot(10, this, [this, path, answer = answer] {
        if (!answer) {
            leave();
            return;
        }
        QDBusMessage response = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        response << answer->first << QVariantMap{{QStringLiteral("uris"), answer->second}};
        m_bus.send(response);
    });
    return QDBusObjectPath(path);
}

} // namespace pinwell::test
