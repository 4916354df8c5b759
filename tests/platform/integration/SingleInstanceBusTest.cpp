#include "Platform/linux/DBusSingleInstance.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace pinwell::platform;
using namespace std::chrono_literals;

namespace {

constexpr int handedOverStatus = 0;
constexpr int primaryStatus = 3;
constexpr int unavailableStatus = 4;

// Runs the helper process with `arguments` while this process serves the bus; its exit status.
int runHelper(const QStringList& arguments,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess helper;
    helper.setProcessEnvironment(environment);
    helper.start(QStringLiteral(SINGLE_INSTANCE_HELPER), arguments);
    if (!helper.waitForStarted(10'000))
        return -1;
    const bool finished =
        pinwell::test::spinUntil([&] { return helper.state() == QProcess::NotRunning; }, 10s);
    if (!finished || helper.exitStatus() != QProcess::NormalExit)
        return -1;
    return helper.exitCode();
}

class PrimaryInstance {
public:
    PrimaryInstance()
    {
        instance.urlsReceived = [this](const QList<QUrl>& urls) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            for (const QUrl& url : urls)
                received.append(url.toString());
            ++deliveries;
        };
        instance.activationRequested = [this] { ++activations; };
        claim = instance.claim({});
    }

    SystemClock clock;
    DBusSingleInstance instance{clock};
    InstanceClaim claim;
    QStringList received;
    int deliveries = 0;
    int activations = 0;
};

// Owns the instance's name and never answers.
class SilentInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pinwell.Pinwell.Instance")
public slots:
    void OpenURLs(const QStringList&, qulonglong, const QDBusMessage& message)
    {
        message.setDelayedReply(true);
    }
};

} // namespace

TEST(SingleInstanceBus, aLaterProcessHandsOverItsURLsInOrderAndEnds)
{
    PrimaryInstance primary;
    ASSERT_EQ(primary.claim, InstanceClaim::primary);

    EXPECT_EQ(runHelper({"pinwell://leave?text=One%20two", "pinwell://library"}), handedOverStatus);
    EXPECT_EQ(runHelper({"pinwell://search"}), handedOverStatus);
    EXPECT_EQ(runHelper({}), handedOverStatus);
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return primary.received.size() == 3; }));
    EXPECT_EQ(primary.received, (QStringList{"pinwell://leave?text=One two", "pinwell://library",
                                             "pinwell://search"}));
    EXPECT_EQ(primary.deliveries, 2);
}

TEST(SingleInstanceBus, aPlainLaterStartAsksTheInstanceToComeForward)
{
    PrimaryInstance primary;
    ASSERT_EQ(primary.claim, InstanceClaim::primary);

    EXPECT_EQ(runHelper({"https://example.com/x"}), handedOverStatus);
    EXPECT_EQ(runHelper({}), handedOverStatus);
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return primary.activations == 1; }));
    EXPECT_EQ(runHelper({"pinwell://search"}), handedOverStatus);
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return primary.deliveries == 1; }));
    EXPECT_EQ(primary.activations, 1) << "a hand-over of refused URLs is no plain start";
}

TEST(SingleInstanceBus, dropsWhatIsNotAPinwellURL)
{
    PrimaryInstance primary;
    ASSERT_EQ(primary.claim, InstanceClaim::primary);

    EXPECT_EQ(runHelper({"https://example.com/x", "pinwell://search", "file:///etc/passwd"}),
              handedOverStatus);
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return !primary.received.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(primary.received, QStringList{"pinwell://search"});
}

namespace {

// Calls the hand-over method with `arguments` from a connection of its own; the error answered.
QDBusError callInstance(const QVariantList& arguments)
{
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                          QStringLiteral("pinwell-instance-other"));
    QDBusMessage call = QDBusMessage::createMethodCall(
        DBusSingleInstance::serviceName, DBusSingleInstance::objectPath,
        DBusSingleInstance::interfaceName, DBusSingleInstance::methodName);
    call.setArguments(arguments);
    QDBusPendingCall pending = other.asyncCall(call, 5000);
    EXPECT_TRUE(pinwell::test::spinUntil([&] { return pending.isFinished(); }));
    const QDBusError error = pending.error();
    QDBusConnection::disconnectFromBus(QStringLiteral("pinwell-instance-other"));
    return error;
}

} // namespace

TEST(SingleInstanceBus, refusesACallWithoutURLsAndADeadlineAndOneThatComesTooLate)
{
    PrimaryInstance primary;
    ASSERT_EQ(primary.claim, InstanceClaim::primary);
    const auto in = [&](std::chrono::nanoseconds delay) {
        return QVariant::fromValue(qulonglong((primary.clock.monotonic() + delay).count()));
    };
    const QStringList library{"pinwell://library"};
    const QString invalid = QDBusError::errorString(QDBusError::InvalidArgs);
    struct Case {
        const char* what;
        QVariantList arguments;
        QString error;
    };
    const Case cases[] = {
        {"not strings", {QVariant::fromValue(QList<int>{1, 2}), in(10s)}, invalid},
        {"more URLs than one hand-over may carry",
         {QStringList(maxHandedOverURLs + 1, library[0]), in(10s)},
         invalid},
        {"no deadline", {library}, invalid},
        {"a deadline that is no number", {library, QStringLiteral("soon")}, invalid},
        {"a deadline already passed", {library, in(-1ms)}, DBusSingleInstance::tooLateError},
    };
    for (const Case& c : cases) {
        const QDBusError error = callInstance(c.arguments);
        EXPECT_EQ(error.isValid() ? error.name() : QString(), c.error) << c.what;
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(primary.received.isEmpty());
    EXPECT_EQ(primary.activations, 0);

    EXPECT_FALSE(callInstance({library, in(10s)}).isValid());
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return primary.deliveries == 1; }));
    EXPECT_EQ(primary.received, library);
}

TEST(SingleInstanceBus, theSenderSplitsManyURLsIntoHandOversTheInstanceAccepts)
{
    PrimaryInstance primary;
    ASSERT_EQ(primary.claim, InstanceClaim::primary);

    QStringList urls;
    for (int i = 0; i < maxHandedOverURLs + 3; ++i)
        urls.append(QStringLiteral("pinwell://show?id=%1").arg(i));
    EXPECT_EQ(runHelper(urls), handedOverStatus);
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return primary.received.size() == urls.size(); }));
    EXPECT_EQ(primary.received, urls);
}

TEST(SingleInstanceBus, theNameIsFreeAgainOnceThePrimaryIsGone)
{
    {
        PrimaryInstance primary;
        ASSERT_EQ(primary.claim, InstanceClaim::primary);
    }
    EXPECT_EQ(runHelper({"pinwell://library"}), primaryStatus);
}

TEST(SingleInstanceBus, withoutABusTheProcessRunsOnItsOwn)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pinwell-no-bus");
    EXPECT_EQ(runHelper({"pinwell://library"}, environment), unavailableStatus);

    const SystemClock clock;
    DBusSingleInstance instance(clock, QDBusConnection::connectToBus(
                                           QStringLiteral("unix:path=/nonexistent/pinwell-no-bus"),
                                           QStringLiteral("pinwell-no-bus")));
    EXPECT_EQ(instance.claim({QUrl("pinwell://library")}), InstanceClaim::unavailable);
    QDBusConnection::disconnectFromBus(QStringLiteral("pinwell-no-bus"));
}

TEST(SingleInstanceBus, anInstanceThatDoesNotAnswerLeavesTheProcessOnItsOwn)
{
    QDBusConnection owner = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                          QStringLiteral("pinwell-silent"));
    SilentInstance silent;
    ASSERT_TRUE(owner.registerObject(DBusSingleInstance::objectPath, &silent,
                                     QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(owner.registerService(DBusSingleInstance::serviceName));

    const SystemClock clock;
    DBusSingleInstance instance(clock, QDBusConnection::sessionBus(), 200ms);
    EXPECT_EQ(instance.claim({QUrl("pinwell://library")}), InstanceClaim::unavailable);
    owner.unregisterService(DBusSingleInstance::serviceName);
    QDBusConnection::disconnectFromBus(QStringLiteral("pinwell-silent"));
}

#include "SingleInstanceBusTest.moc"
