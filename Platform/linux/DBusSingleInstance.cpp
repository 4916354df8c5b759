#include "Platform/linux/DBusSingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QTimer>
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

// Serves the hand-over method on the primary. Calls may come in on the bus's own thread; each
// is answered and performed on the main thread, where this object lives, in the order they came:
// `serve` answers one (refusals) and `deliver` performs it.
class DBusSingleInstance::Receiver final : public QDBusVirtualObject {
public:
    using Deliver = std::function<void(const QStringList&, SingleInstance::Settled)>;
    Receiver(const Clock& clock, std::function<QStringList(const QStringList&)> serve,
             Deliver deliver)
        : m_clock(clock), m_serve(std::move(serve)), m_deliver(std::move(deliver))
    {
    }

    QString introspect(const QString&) const override
    {
        return QStringLiteral("<interface name=\"%1\"><method name=\"%2\">"
                              "<arg name=\"urls\" type=\"as\" direction=\"in\"/>"
                              "<arg name=\"deadline\" type=\"t\" direction=\"in\"/>"
                              "<arg name=\"refusals\" type=\"as\" direction=\"out\"/>"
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
        if (!deadline || !acceptHandedOverURLs({arguments.constFirst()})) {
            connection.send(message.createErrorReply(
                QDBusError::InvalidArgs,
                QStringLiteral("Expected a list of URLs and a deadline.")));
            return true;
        }
        QMetaObject::invokeMethod(
            this,
            [this, message, connection = QDBusConnection(connection),
             texts = arguments.constFirst().toStringList(), deadline = *deadline] {
                // Its sender has stopped waiting and told the person the command did not run.
                if (m_clock.monotonic() > deadline) {
                    connection.send(
                        message.createErrorReply(QLatin1String(tooLateError),
                                                 QStringLiteral("The hand-over came too late.")));
                    return;
                }
                answerOnceSettled(message, connection, texts, deadline);
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    // The sender learns what became of its commands: the answer waits until they are carried
    // out (a note saved or refused), but no longer than the sender waits for it. An answer that
    // cannot wait says what was known when they were taken; the program tells the rest itself.
    void answerOnceSettled(const QDBusMessage& message, const QDBusConnection& connection,
                           const QStringList& texts, std::chrono::nanoseconds deadline)
    {
        struct Pending {
            QDBusMessage message;
            QDBusConnection connection;
            QStringList answers;
            bool sent = false;
        };
        auto pending = std::make_shared<Pending>(Pending{message, connection, m_serve(texts)});
        const auto answer = [pending](const QStringList& outcomes) {
            if (std::exchange(pending->sent, true))
                return;
            for (qsizetype i = 0; i < pending->answers.size() && i < outcomes.size(); ++i) {
                if (pending->answers[i].isEmpty())
                    pending->answers[i] = outcomes[i];
            }
            pending->connection.send(pending->message.createReply(QVariant(pending->answers)));
        };
        m_deliver(texts, answer);
        if (pending->sent)
            return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline + answerGrace / 2 - m_clock.monotonic());
        QTimer::singleShot(std::max(left, std::chrono::milliseconds(0)), this,
                           [answer] { answer({}); });
    }

    const Clock& m_clock;
    std::function<QStringList(const QStringList&)> m_serve;
    Deliver m_deliver;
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

Claim DBusSingleInstance::claim(const QList<QUrl>& urls)
{
    if (m_receiver)
        return {InstanceClaim::primary, {}};
    if (!m_connection.isConnected())
        return {InstanceClaim::unavailable, {}};
    QStringList texts;
    for (const QUrl& url : urls)
        texts.append(url.toString(QUrl::FullyEncoded));
    // Twice: the instance may end between our failed claim of the name and our call.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (becomePrimary())
            return {InstanceClaim::primary, {}};
        Claim handed = handOver(texts);
        if (handed.outcome != InstanceClaim::unavailable)
            return handed;
    }
    return {InstanceClaim::unavailable, {}};
}

bool DBusSingleInstance::becomePrimary()
{
    // The object is in place before the name is, so no call can arrive without it.
    auto receiver = std::make_unique<Receiver>(
        m_clock, [this](const QStringList& texts) { return answerHandOver(texts); },
        [this](const QStringList& texts, Settled settled) {
            deliverHandOver(texts, std::move(settled));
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

bool DBusSingleInstance::instanceRuns() const
{
    const QDBusReply<bool> owned =
        m_connection.interface()->isServiceRegistered(QLatin1String(serviceName));
    return owned.isValid() && owned.value();
}

Claim DBusSingleInstance::handOver(const QStringList& texts)
{
    QStringList refusals;
    qsizetype start = 0;
    int notTaken = 0;
    // A plain second start hands over an empty list, so that it ends as well.
    do {
        const QStringList part = texts.mid(start, maxHandedOverURLs);
        const Answer answer = send(part, m_timeout * (1 << notTaken));
        switch (answer.result) {
        case HandOver::delivered:
            refusals += answer.refusals;
            start += maxHandedOverURLs;
            notTaken = 0;
            break;
        case HandOver::noInstance:
            return {InstanceClaim::unavailable, {}};
        case HandOver::notTaken:
            if (!instanceRuns())
                return {InstanceClaim::unavailable, {}};
            if (++notTaken == handOverAttempts)
                return {InstanceClaim::unanswered, refusals};
            break;
        }
    } while (start < texts.size());
    return {InstanceClaim::handedOver, refusals};
}

DBusSingleInstance::Answer DBusSingleInstance::send(const QStringList& texts,
                                                    std::chrono::milliseconds timeout)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(serviceName), QLatin1String(objectPath),
                                       QLatin1String(interfaceName), QLatin1String(methodName));
    const std::chrono::nanoseconds deadline = m_clock.monotonic() + timeout;
    call << texts << qulonglong(deadline.count());
    const QDBusMessage reply =
        m_connection.call(call, QDBus::Block, int((timeout + answerGrace).count()));
    if (reply.type() == QDBusMessage::ReplyMessage) {
        // An instance that answers nothing of the URLs takes them all.
        QStringList refusals =
            reply.arguments().value(0).metaType() == QMetaType::fromType<QStringList>()
                ? reply.arguments().constFirst().toStringList()
                : QStringList();
        refusals.resize(texts.size());
        return {HandOver::delivered, refusals};
    }
    const QString error = reply.errorName();
    if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return {HandOver::noInstance, {}};
    return {HandOver::notTaken, {}};
}

} // namespace pinwell::platform
