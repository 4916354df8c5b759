#include "Platform/linux/DBusSingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <limits>

namespace pinwell::platform {

namespace {

// The sender's deadline: the second argument, an unsigned 64-bit count of nanoseconds.
std::optional<std::chrono::nanoseconds> deadlineOf(const QVariantList& arguments)
{
    if (arguments.size() != 2 || arguments[1].metaType() != QMetaType::fromType<qulonglong>())
        return std::nullopt;
    const qulonglong nanoseconds = arguments[1].toULongLong();
    if (nanoseconds > qulonglong(std::numeric_limits<std::chrono::nanoseconds::rep>::max()))
        return std::nullopt;
    return std::chrono::nanoseconds(qint64(nanoseconds));
}

} // namespace

// Serves the hand-over method on the primary. Calls may be handled on the bus's own thread:
// the accepted URLs are posted to this object, which lives on the main thread, so they reach
// the owner there and in the order the calls came.
class DBusSingleInstance::Receiver final : public QDBusVirtualObject {
public:
    // `deliver` gets the accepted URLs of a hand-over, `activate` the plain starts.
    Receiver(const Clock& clock, std::function<void(const QList<QUrl>&)> deliver,
             std::function<void()> activate)
        : m_clock(clock), m_deliver(std::move(deliver)), m_activate(std::move(activate))
    {
    }

    QString introspect(const QString&) const override
    {
        return QStringLiteral("<interface name=\"%1\"><method name=\"%2\">"
                              "<arg name=\"urls\" type=\"as\" direction=\"in\"/>"
                              "<arg name=\"deadline\" type=\"t\" direction=\"in\"/>"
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
        const QVariantList arguments = message.arguments();
        const auto deadline = ours ? deadlineOf(arguments) : std::nullopt;
        const auto urls = deadline ? acceptHandedOverURLs({arguments.constFirst()}) : std::nullopt;
        if (!urls) {
            connection.send(message.createErrorReply(
                QDBusError::InvalidArgs,
                QStringLiteral("Expected a list of URLs and a deadline.")));
            return true;
        }
        // Its sender has stopped waiting and told the person the command did not run.
        if (m_clock.monotonic() > *deadline) {
            connection.send(message.createErrorReply(
                QLatin1String(tooLateError), QStringLiteral("The hand-over came too late.")));
            return true;
        }
        connection.send(message.createReply());
        if (!urls->isEmpty())
            QMetaObject::invokeMethod(
                this, [this, received = *urls] { m_deliver(received); }, Qt::QueuedConnection);
        else if (arguments.constFirst().toStringList().isEmpty())
            QMetaObject::invokeMethod(
                this, [this] { m_activate(); }, Qt::QueuedConnection);
        return true;
    }

private:
    const Clock& m_clock;
    std::function<void(const QList<QUrl>&)> m_deliver;
    std::function<void()> m_activate;
};

DBusSingleInstance::DBusSingleInstance(const Clock& clock, QDBusConnection connection,
                                       std::chrono::milliseconds timeout)
    : m_clock(clock), m_connection(std::move(connection)), m_timeout(timeout)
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
        m_clock,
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
    const std::chrono::nanoseconds deadline = m_clock.monotonic() + m_timeout;
    call << texts << qulonglong(deadline.count());
    const QDBusMessage reply =
        m_connection.call(call, QDBus::Block, int((m_timeout + answerGrace).count()));
    if (reply.type() == QDBusMessage::ReplyMessage)
        return HandOver::delivered;
    const QString error = reply.errorName();
    if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return HandOver::noInstance;
    return HandOver::failed;
}

} // namespace pinwell::platform
