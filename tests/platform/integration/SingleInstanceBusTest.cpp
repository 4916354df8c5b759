#include "Platform/linux/DBusSingleInstance.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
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

    DBusSingleInstance instance;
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
    void OpenURLs(const QStringList&, const QDBusMessage& message)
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

TEST(SingleInstanceBus, refusesACallWithoutAListOfStrings)
{
    PrimaryInstance primary;
    ASSERT_EQ(primary.claim, InstanceClaim::primary);

    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                          QStringLiteral("pinwell-instance-other"));
    QDBusMessage call = QDBusMessage::createMethodCall(
        DBusSingleInstance::serviceName, DBusSingleInstance::objectPath,
        DBusSingleInstance::interfaceName, DBusSingleInstance::methodName);
    call << QVariant::fromValue(QList<int>{1, 2});
    QDBusPendingCall pending = other.asyncCall(call, 5000);
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return pending.isFinished(); }));
    EXPECT_EQ(pending.error().type(), QDBusError::InvalidArgs);

    // More URLs than one hand-over may carry.
    QDBusMessage tooMany = QDBusMessage::createMethodCall(
        DBusSingleInstance::serviceName, DBusSingleInstance::objectPath,
        DBusSingleInstance::interfaceName, DBusSingleInstance::methodName);
    tooMany << QStringList(maxHandedOverURLs + 1, QStringLiteral("pinwell://library"));
    pending = other.asyncCall(tooMany, 5000);
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return pending.isFinished(); }));
    EXPECT_EQ(pending.error().type(), QDBusError::InvalidArgs);
    QCoreApplication::processEvents();
    EXPECT_TRUE(primary.received.isEmpty());
    QDBusConnection::disconnectFromBus(QStringLiteral("pinwell-instance-other"));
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

    DBusSingleInstance instance(QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/pinwell-no-bus"), QStringLiteral("pinwell-no-bus")));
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

    DBusSingleInstance instance(QDBusConnection::sessionBus(), 200ms);
    EXPECT_EQ(instance.claim({QUrl("pinwell://library")}), InstanceClaim::unavailable);
    owner.unregisterService(DBusSingleInstance::serviceName);
    QDBusConnection::disconnectFromBus(QStringLiteral("pinwell-silent"));
}

#include "SingleInstanceBusTest.moc"
