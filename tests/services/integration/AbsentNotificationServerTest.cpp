#include "Platform/fake/FakeClock.h"
#include "Platform/linux/DBusNotificationServer.h"
#include "Platform/linux/FreedesktopNotificationCenter.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell::platform;
using namespace std::chrono_literals;
using pinwell::test::await;

namespace {

// A bus of the test's own with no services that could be started on demand, so that no
// notification server can appear on it.
class EmptyBus {
public:
    EmptyBus()
    {
        QFile config(m_dir.filePath("bus.conf"));
        config.open(QIODevice::WriteOnly);
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                     "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:dir=" +
                     m_dir.path().toUtf8() +
                     "</listen><policy context=\"default\"><allow send_destination=\"*\" "
                     "eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/>"
                     "<allow own=\"*\"/></policy></busconfig>\n");
        config.close();
        m_daemon.start("dbus-daemon",
                       {"--config-file=" + config.fileName(), "--nofork", "--print-address=1"});
        if (m_daemon.waitForStarted(10'000) && m_daemon.waitForReadyRead(10'000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~EmptyBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("pinwell-empty-bus"));
        QDBusConnection::disconnectFromBus(QStringLiteral("pinwell-empty-bus-server"));
        m_daemon.terminate();
        m_daemon.waitForFinished(10'000);
    }
    QDBusConnection connect(const QString& name)
    {
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};

// Owns the notification server's name and never answers.
class SilentServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public slots:
    QStringList GetCapabilities(const QDBusMessage& message)
    {
        message.setDelayedReply(true);
        return {};
    }
};

NotificationRequest request(const QString& identifier)
{
    return {identifier, {"Reminder due", "", "Call Anna", {}}, TimeIntervalTrigger{5}};
}

} // namespace

TEST(AbsentNotificationServer, meansNotAuthorizedAndNothingShown)
{
    EmptyBus bus;
    const QDBusConnection connection = bus.connect("pinwell-empty-bus");
    ASSERT_TRUE(connection.isConnected());
    auto server = std::make_shared<DBusNotificationServer>(connection);
    EXPECT_FALSE(await(server->capabilities()));
    EXPECT_FALSE(await(server->notify("Reminder due", "Call Anna")));
    server->close({7, ":1.1@nobody"});

    QTemporaryDir dir;
    FakeClock clock;
    FreedesktopNotificationCenter center(server, clock, dir.filePath("Notifications.json"));
    EXPECT_FALSE(await(center.isAuthorized()));
    ASSERT_TRUE(pinwell::test::await(center.add(request("A"))).isOk());
    clock.advance(5s);
    EXPECT_TRUE(pinwell::test::spinUntil([&] { return await(center.pendingRequests()).empty(); }));
    EXPECT_TRUE(await(center.deliveredNotifications()).empty());
}

TEST(AbsentNotificationServer, aServerThatNeverAnswersCountsAsAbsent)
{
    EmptyBus bus;
    QDBusConnection serverSide = bus.connect("pinwell-empty-bus-server");
    SilentServer silent;
    ASSERT_TRUE(serverSide.registerObject("/org/freedesktop/Notifications", &silent,
                                          QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serverSide.registerService("org.freedesktop.Notifications"));

    DBusNotificationServer server(bus.connect("pinwell-empty-bus"), 200ms);
    EXPECT_FALSE(await(server.capabilities()));
}

#include "AbsentNotificationServerTest.moc"
