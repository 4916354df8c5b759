#include "Platform/linux/PortalRequest.h"

#include "Platform/linux/PortalFileChooser.h"

#include <QDBusArgument>
#include <QDBusMessage>

namespace pinwell::platform {

namespace {
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
}

PortalRequest::PortalRequest(QDBusConnection bus, QString path)
    : m_bus(std::move(bus)), m_path(std::move(path)),
      m_watcher(QString::fromLatin1(portalService), m_bus,
                QDBusServiceWatcher::WatchForUnregistration)
{
    connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { finish(std::nullopt); });
    listen();
}

PortalRequest::~PortalRequest()
{
    stopListening();
}

void PortalRequest::follow(const QString& path)
{
    if (path == m_path)
        return;
    stopListening();
    m_path = path;
    listen();
}

void PortalRequest::listen()
{
    m_bus.connect(QString(), m_path, requestInterface, QStringLiteral("Response"), this,
                  SLOT(response(QDBusMessage)));
}

void PortalRequest::stopListening()
{
    m_bus.disconnect(QString(), m_path, requestInterface, QStringLiteral("Response"), this,
                     SLOT(response(QDBusMessage)));
}

void PortalRequest::response(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2) {
        finish(std::nullopt);
        return;
    }
    const QVariantMap results = qdbus_cast<QVariantMap>(arguments.at(1));
    finish(PortalFileChooser::chosenItems(arguments.at(0).toUInt(), results));
}

void PortalRequest::finish(std::optional<QList<QUrl>> chosen)
{
    if (m_answer)
        return;
    stopListening();
    m_answer = chosen;
    emit answered(std::move(chosen));
}

} // namespace pinwell::platform
