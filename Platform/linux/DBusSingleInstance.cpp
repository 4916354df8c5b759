#include "Platform/linux/DBusSingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>

namespace pinwell::platform {

// Serves the hand-over method on the primary. Calls may be handled on the bus's own thread:
// the accepted URLs are posted to this object, which lives on the main thread, so they reach
// the owner there and in the order the calls came.
class DBusSingleInstance::Receiver final : public QDBusVirtualObject {
public:
    // `deliver` gets the accepted URLs of a hand-over, `activate` the plain starts.
    Receiver(std::function<void(const QList<QUrl>&)> deliver, std::function<void()> activate)
        : m_deliver(std::move(deliver)), m_activate(std::move(activate))
    {
    }

    QString introspect(const QString&) const override
    {
        return QStringLiteral("<interface name=\"%1\"><method name=\"%2\">"
                              "<arg name=\"urls\" type=\"as\" direction=\"in\"/>"
                              "</method></interface>")
            .arg(QLatin1String(interfaceName), QLatin1String(methodName));
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        const bool ours =
            message.member() == QLatin1String(methodName) &&
            (message.interface().isEmpty() || message.interface() == QLatin1String(interfaceName));
        const auto urls = ours ? acceptHandedOverURLs(message.arguments()) : std::nullopt;
        if (!urls) {
            connection.send(message.createErrorReply(QDBusError::InvalidArgs,
                                                     QStringLiteral("Expected a list of URLs.")));
            return true;
        }
        connection.send(message.createReply());
        if (!urls->isEmpty())
            QMetaObject::invokeMethod(
                this, [this, received = *urls] { m_deliver(received); }, Qt::QueuedConnection);
        else if (message.arguments().constFirst().toStringList().isEmpty())
            QMetaObject::invokeMethod(
                this, [this] { m_activate(); }, Qt::QueuedConnection);
        return true;
    }

private:
    std::function<void(const QList<QUrl>&)> m_deliver;
    std::function<void()> m_activate;
};

DBusSingleInstance::DBusSingleInstance(QDBusConnection connection,
                                       std::chrono::milliseconds timeout)
    : m_connection(std::move(connection)), m_timeout(timeout)
{
}

DBusSingleInstance::~DBusSingleInstance()
{
    if (!m_receiver)
        return;
    m_connection.unregisterService(QLatin1String(serviceName));
    m_connection.unregisterObject(QLatin1String(objectPath));
}

InstanceClaim DBusSingleInstance::claim(const QList<QUrl>& urls)
{
    if (m_receiver)
        return InstanceClaim::primary;
    if (!m_connection.isConnected())
        return InstanceClaim::unavailable;
    // Twice: the instance may end between our failed claim of the name and our call.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (becomePrimary())
            return InstanceClaim::primary;
        switch (handOver(urls)) {
        case HandOver::delivered:
            return InstanceClaim::handedOver;
        case HandOver::noInstance:
            continue;
        case HandOver::failed:
            return InstanceClaim::unavailable;
        }
    }
    return InstanceClaim::unavailable;
}

bool DBusSingleInstance::becomePrimary()
{
    // The object is in place before the name is, so no call can arrive without it.
    auto receiver = std::make_unique<Receiver>(
        [this](const QList<QUrl>& received) {
            if (urlsReceived)
                urlsReceived(received);
        },
        [this] {
            if (activationRequested)
                activationRequested();
        });
    if (!m_connection.registerVirtualObject(QLatin1String(objectPath), receiver.get()))
        return false;
    QDBusConnectionInterface* bus = m_connection.interface();
    bus->setTimeout(int(m_timeout.count()));
    const auto reply =
        bus->registerService(QLatin1String(serviceName), QDBusConnectionInterface::DontQueueService,
                             QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        m_connection.unregisterObject(QLatin1String(objectPath));
        return false;
    }
    m_receiver = std::move(receiver);
    return true;
}

DBusSingleInstance::HandOver DBusSingleInstance::handOver(const QList<QUrl>& urls)
{
    QStringList texts;
    for (const QUrl& url : urls)
        texts.append(url.toString(QUrl::FullyEncoded));
    // A plain second start hands over an empty list, so that it ends as well.
    qsizetype start = 0;
    do {
        const HandOver result = send(texts.mid(start, maxHandedOverURLs));
        if (result != HandOver::delivered)
            return result;
        start += maxHandedOverURLs;
    } while (start < texts.size());
    return HandOver::delivered;
}

DBusSingleInstance::HandOver DBusSingleInstance::send(const QStringList& texts)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(serviceName), QLatin1String(objectPath),
                                       QLatin1String(interfaceName), QLatin1String(methodName));
    call << texts;
    const QDBusMessage reply = m_connection.call(call, QDBus::Block, int(m_timeout.count()));
    if (reply.type() == QDBusMessage::ReplyMessage)
        return HandOver::delivered;
    const QString error = reply.errorName();
    if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return HandOver::noInstance;
    return HandOver::failed;
}

} // namespace pinwell::platform
