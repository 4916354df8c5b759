#include "Platform/linux/DBusSingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <vector>

namespace pinwell::platform {

namespace {

// The sender's deadline: the second argument, an unsigned 64-bit count of nanoseconds.
std::optional<std::chrono::nanoseconds> deadlineOf(const QVariantList& arguments)
{
    if (arguments.size() < 2 || arguments[1].metaType() != QMetaType::fromType<qulonglong>())
        return std::nullopt;
    const qulonglong nanoseconds = arguments[1].toULongLong();
    if (nanoseconds > qulonglong(std::numeric_limits<std::chrono::nanoseconds::rep>::max()))
        return std::nullopt;
    return std::chrono::nanoseconds(qint64(nanoseconds));
}

// The identities of the URLs sent: the third argument, one UUID for each URL; an empty list when
// the sender gave none, nothing when they are not that.
std::optional<QList<QUuid>> identitiesOf(const QVariantList& arguments)
{
    if (arguments.size() == 2)
        return QList<QUuid>();
    if (arguments.size() != 3 || arguments[2].metaType() != QMetaType::fromType<QStringList>())
        return std::nullopt;
    const QStringList texts = arguments[2].toStringList();
    if (texts.size() != arguments[0].toStringList().size())
        return std::nullopt;
    QList<QUuid> identities;
    for (const QString& text : texts) {
        const QUuid identity = QUuid::fromString(text);
        if (identity.isNull())
            return std::nullopt;
        identities.append(identity);
    }
    return identities;
}

} // namespace

// Serves the hand-over method on the primary. Calls may come in on the bus's own thread; each
// is answered and performed on the main thread, where this object lives, in the order they came:
// `serve` answers one (refusals) and `deliver` performs it.
class DBusSingleInstance::Receiver final : public QDBusVirtualObject {
public:
    using Deliver =
        std::function<void(const QStringList&, const QList<QUuid>&, SingleInstance::Settled)>;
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
                              "<arg name=\"identities\" type=\"as\" direction=\"in\"/>"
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
        const auto identities = deadline ? identitiesOf(arguments) : std::nullopt;
        if (!identities || !acceptHandedOverURLs({arguments.constFirst()})) {
            connection.send(message.createErrorReply(
                QDBusError::InvalidArgs,
                QStringLiteral("Expected a list of URLs, a deadline and their identities.")));
            return true;
        }
        QMetaObject::invokeMethod(
            this,
            [this, call = Call{message, connection, identities->isEmpty()},
             texts = arguments.constFirst().toStringList(), identities = *identities,
             deadline = *deadline] { take(call, texts, identities, deadline); },
            Qt::QueuedConnection);
        return true;
    }

private:
    // A call waiting for its answer.
    struct Call {
        QDBusMessage message;
        QDBusConnection connection;
        bool withoutIdentities = false;
        quint64 ticket = 0;
    };
    // A hand-over taken: the answer for its sender, complete once its commands were carried out.
    struct HandOver {
        QStringList answers;
        bool settled = false;
        std::vector<Call> waiting;
    };

    void take(Call call, const QStringList& texts, const QList<QUuid>& identities,
              std::chrono::nanoseconds deadline)
    {
        QString key;
        for (const QUuid& identity : identities)
            key += identity.toString(QUuid::WithoutBraces);
        if (const auto known = m_handOvers.constFind(key);
            !key.isEmpty() && known != m_handOvers.cend()) {
            answerOnceSettled(*known, std::move(call), deadline);
            return;
        }
        // Its sender has stopped waiting and told the person the command did not run.
        if (m_clock.monotonic() > deadline) {
            call.connection.send(call.message.createErrorReply(
                QLatin1String(tooLateError), QStringLiteral("The hand-over came too late.")));
            return;
        }
        auto handOver = std::make_shared<HandOver>();
        handOver->answers = m_serve(texts);
        if (!key.isEmpty()) {
            remember(key, handOver);
            // Its sender learns at once that the commands were taken, before any is carried out:
            // should this process stop (SIGSTOP, a held main thread) before they are, the sender
            // must not end as one whose commands were not taken, since they run once it goes on.
            // It asks again under the same identities for the outcome.
            answerNotYetCarriedOut(call);
        } else {
            answerOnceSettled(handOver, std::move(call), deadline);
        }
        m_deliver(texts, identities,
                  [handOver](const QStringList& outcomes) { settle(*handOver, outcomes); });
    }

    void remember(const QString& key, const std::shared_ptr<HandOver>& handOver)
    {
        m_handOvers.insert(key, handOver);
        m_order.append(key);
        if (m_order.size() > rememberedHandOvers)
            m_handOvers.remove(m_order.takeFirst());
    }

    // The sender learns what became of its commands: the answer waits until they are carried
    // out (a note saved or refused), but no longer than the call's deadline; then it says that
    // they are not yet, and the sender asks again. A sender that gave no identities cannot ask
    // again: it is answered with what was known, and the program tells the rest itself.
    void answerOnceSettled(const std::shared_ptr<HandOver>& handOver, Call call,
                           std::chrono::nanoseconds deadline)
    {
        if (handOver->settled) {
            reply(call, handOver->answers);
            return;
        }
        call.ticket = ++m_tickets;
        const quint64 ticket = call.ticket;
        handOver->waiting.push_back(std::move(call));
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - m_clock.monotonic());
        QTimer::singleShot(std::max(left, std::chrono::milliseconds(0)), this,
                           [handOver, ticket] { answerUnsettled(*handOver, ticket); });
    }

    static void answerUnsettled(HandOver& handOver, quint64 ticket)
    {
        const auto found =
            std::find_if(handOver.waiting.begin(), handOver.waiting.end(),
                         [ticket](const Call& call) { return call.ticket == ticket; });
        if (found == handOver.waiting.end())
            return;
        const Call call = *found;
        handOver.waiting.erase(found);
        if (call.withoutIdentities)
            reply(call, handOver.answers);
        else
            answerNotYetCarriedOut(call);
    }

    static void answerNotYetCarriedOut(const Call& call)
    {
        call.connection.send(call.message.createErrorReply(
            QLatin1String(notYetCarriedOutError),
            QStringLiteral("The commands were taken and are not yet carried out.")));
    }

    static void settle(HandOver& handOver, const QStringList& outcomes)
    {
        if (std::exchange(handOver.settled, true))
            return;
        for (qsizetype i = 0; i < handOver.answers.size() && i < outcomes.size(); ++i) {
            if (handOver.answers[i].isEmpty())
                handOver.answers[i] = outcomes[i];
        }
        for (const Call& call : std::exchange(handOver.waiting, {}))
            reply(call, handOver.answers);
    }

    static void reply(const Call& call, const QStringList& answers)
    {
        call.connection.send(call.message.createReply(QVariant(answers)));
    }

    const Clock& m_clock;
    std::function<QStringList(const QStringList&)> m_serve;
    Deliver m_deliver;
    // The hand-overs taken with identities, by their identities, and the order they came in.
    QHash<QString, std::shared_ptr<HandOver>> m_handOvers;
    QStringList m_order;
    quint64 m_tickets = 0;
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

Claim DBusSingleInstance::claim(const QList<QUrl>& urls, const QList<QUuid>& identities)
{
    if (m_receiver)
        return {InstanceClaim::primary, {}};
    if (!m_connection.isConnected())
        return {InstanceClaim::unavailable, {}};
    const auto [texts, identityTexts] = handedOverTexts(urls, identities);
    // Again while the instance ends between our failed claim of the name and our call, and
    // another has taken the name by then (copies killed while starts race for it).
    for (int attempt = 0; attempt < claimAttempts; ++attempt) {
        switch (becomePrimary()) {
        case Registration::registered:
            return {InstanceClaim::primary, {}};
        case Registration::refused: // the bus lets no process of ours own the name
            return {InstanceClaim::unavailable, {}};
        case Registration::ownedElsewhere:
            break;
        }
        Claim handed = handOver(texts, identityTexts);
        if (handed.outcome != InstanceClaim::unavailable)
            return handed;
    }
    // Never reached an instance, though one owned the name each time: this process does not run
    // beside it, out of reach of the later starts.
    if (!m_connection.isConnected())
        return {InstanceClaim::unavailable, {}};
    return {InstanceClaim::unanswered, {}};
}

Claim DBusSingleInstance::handOverToRunning(const QList<QUrl>& urls, const QList<QUuid>& identities)
{
    if (m_receiver || !m_connection.isConnected())
        return {InstanceClaim::unavailable, {}};
    m_connection.interface()->setTimeout(int(m_timeout.count()));
    if (!instanceRuns())
        return {InstanceClaim::unavailable, {}};
    const auto [texts, identityTexts] = handedOverTexts(urls, identities);
    return handOver(texts, identityTexts);
}

std::pair<QStringList, QStringList>
DBusSingleInstance::handedOverTexts(const QList<QUrl>& urls, const QList<QUuid>& identities)
{
    QStringList texts;
    QStringList identityTexts;
    for (qsizetype i = 0; i < urls.size(); ++i) {
        texts.append(urls[i].toString(QUrl::FullyEncoded));
        identityTexts.append(
            identities.value(i, QUuid::createUuid()).toString(QUuid::WithoutBraces));
    }
    return {texts, identityTexts};
}

DBusSingleInstance::Registration DBusSingleInstance::becomePrimary()
{
    // The object is in place before the name is, so no call can arrive without it.
    auto receiver = std::make_unique<Receiver>(
        m_clock, [this](const QStringList& texts) { return answerHandOver(texts); },
        [this](const QStringList& texts, const QList<QUuid>& identities, Settled settled) {
            deliverHandOver(texts, identities, std::move(settled));
        });
    if (!m_connection.registerVirtualObject(QLatin1String(objectPath), receiver.get()))
        return Registration::refused;
    QDBusConnectionInterface* bus = m_connection.interface();
    bus->setTimeout(int(m_timeout.count()));
    const auto reply =
        bus->registerService(QLatin1String(serviceName), QDBusConnectionInterface::DontQueueService,
                             QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        m_connection.unregisterObject(QLatin1String(objectPath));
        return reply.isValid() ? Registration::ownedElsewhere : Registration::refused;
    }
    m_receiver = std::move(receiver);
    return Registration::registered;
}

bool DBusSingleInstance::instanceRuns() const
{
    const QDBusReply<bool> owned =
        m_connection.interface()->isServiceRegistered(QLatin1String(serviceName));
    return owned.isValid() && owned.value();
}

Claim DBusSingleInstance::handOver(const QStringList& texts, const QStringList& identities)
{
    QStringList refusals;
    qsizetype start = 0;
    int notTaken = 0;
    // When the running copy first said that it took the part being sent: it carries it out.
    std::optional<std::chrono::nanoseconds> takenAt;
    // A plain second start hands over an empty list, so that it ends as well.
    do {
        const QStringList part = texts.mid(start, maxHandedOverURLs);
        const Answer answer =
            send(part, identities.mid(start, maxHandedOverURLs), m_timeout * (1 << notTaken));
        bool next = false;
        switch (answer.result) {
        case HandOver::delivered:
            refusals += answer.refusals;
            next = true;
            break;
        case HandOver::notYetCarriedOut:
            notTaken = 0;
            if (!takenAt)
                takenAt = m_clock.monotonic();
            // Taken long ago and still not carried out: the program tells the rest itself.
            next = m_clock.monotonic() - *takenAt > carryingOutWait;
            if (next)
                refusals += QStringList(part.size());
            break;
        case HandOver::noInstance:
            return {InstanceClaim::unavailable, {}};
        case HandOver::notTaken:
            if (!instanceRuns())
                return {InstanceClaim::unavailable, {}};
            if (++notTaken < handOverAttempts)
                break;
            // A running copy that took the part and then stopped answering still carries it out.
            if (!takenAt)
                return {InstanceClaim::unanswered, refusals};
            refusals += QStringList(part.size());
            next = true;
            break;
        }
        if (next) {
            start += maxHandedOverURLs;
            notTaken = 0;
            takenAt.reset();
        }
    } while (start < texts.size());
    return {InstanceClaim::handedOver, refusals};
}

DBusSingleInstance::Answer DBusSingleInstance::send(const QStringList& texts,
                                                    const QStringList& identities,
                                                    std::chrono::milliseconds timeout)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(serviceName), QLatin1String(objectPath),
                                       QLatin1String(interfaceName), QLatin1String(methodName));
    const std::chrono::nanoseconds deadline = m_clock.monotonic() + timeout;
    call << texts << qulonglong(deadline.count());
    if (!m_withoutIdentities)
        call << identities;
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
    if (error == QLatin1String(notYetCarriedOutError))
        return {HandOver::notYetCarriedOut, {}};
    // A running copy of an earlier version takes the URLs and the deadline alone.
    if (QDBusError(reply).type() == QDBusError::InvalidArgs && !m_withoutIdentities) {
        m_withoutIdentities = true;
        return send(texts, identities, timeout);
    }
    if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return {HandOver::noInstance, {}};
    return {HandOver::notTaken, {}};
}

} // namespace pinwell::platform
