#include "Platform/fake/FakeClock.h"
#include "Platform/linux/DBusNotificationServer.h"
#include "Platform/linux/FreedesktopNotificationCenter.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell::platform;
using namespace std::chrono_literals;
using pinwell::test::await;
using pinwell::test::spinUntil;

namespace {

const QString notificationsName = QStringLiteral("org.freedesktop.Notifications");

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10'000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int displayedCount()
{
    bool ok = false;
    const int count = run("dunstctl", {"count", "displayed"}).trimmed().toInt(&ok);
    return ok ? count : -1;
}

// Summary and body of every notification in dunst's history, newest first.
QList<std::pair<QString, QString>> history()
{
    const QJsonObject root =
        QJsonDocument::fromJson(run("dunstctl", {"history"}).toUtf8()).object();
    QList<std::pair<QString, QString>> entries;
    for (const QJsonValue& group : root.value("data").toArray())
        for (const QJsonValue& entry : group.toArray()) {
            const QJsonObject object = entry.toObject();
            entries.append({object.value("summary").toObject().value("data").toString(),
                            object.value("body").toObject().value("data").toString()});
        }
    return entries;
}

// dunst on the test display, with a configuration of its own: notifications stay on screen
// until closed, and bodies are read as markup.
class Dunst {
public:
    Dunst()
    {
        QFile config(m_dir.filePath("dunstrc"));
        config.open(QIODevice::WriteOnly);
        config.write("[global]\n"
                     "    markup = full\n"
                     "    icon_position = off\n"
                     "    format = \"%s\\n%b\"\n"
                     "[urgency_low]\n    timeout = 0\n"
                     "[urgency_normal]\n    timeout = 0\n"
                     "[urgency_critical]\n    timeout = 0\n");
        config.close();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start("dunst", {"-config", config.fileName()});
    }
    ~Dunst() { stop(); }

    bool waitUntilServing()
    {
        return m_process.waitForStarted(10'000) && spinUntil([] {
                   return QDBusConnection::sessionBus().interface()->isServiceRegistered(
                       notificationsName);
               });
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10'000))
            m_process.kill();
        m_process.waitForFinished(10'000);
        spinUntil([] {
            return !QDBusConnection::sessionBus().interface()->isServiceRegistered(
                notificationsName);
        });
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

NotificationRequest detailedRequest(const QString& identifier, double seconds,
                                    const QString& subtitle, const QString& body)
{
    return {identifier,
            {QStringLiteral("Reminder due"), subtitle, body, {{"cueID", identifier}}},
            TimeIntervalTrigger{seconds}};
}

class NotificationServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dunst->waitUntilServing()); }

    std::unique_ptr<Dunst> dunst = std::make_unique<Dunst>();
    QTemporaryDir dir;
    FakeClock clock;
};

} // namespace

TEST_F(NotificationServerTest, answersWithItsCapabilities)
{
    DBusNotificationServer server;
    const auto capabilities = await(server.capabilities());
    ASSERT_TRUE(capabilities);
    EXPECT_TRUE(capabilities->contains("body"));
    EXPECT_TRUE(capabilities->contains("body-markup"));
}

TEST_F(NotificationServerTest, showsARequestAtItsTimeAsPlainTextAndClosesItOnRemoval)
{
    auto server = std::make_shared<DBusNotificationServer>();
    FreedesktopNotificationCenter center(server, clock, dir.filePath("Notifications.json"));
    EXPECT_TRUE(await(center.isAuthorized()));
    ASSERT_TRUE(pinwell::test::await(
                    center.add(detailedRequest("A", 10, "Mon, Jan 5", "<b>Tom & Jerry</b>")))
                    .isOk());

    clock.advance(9s);
    EXPECT_EQ(displayedCount(), 0);
    clock.advance(1s);
    ASSERT_TRUE(spinUntil([&] { return await(center.deliveredNotifications()).size() == 1; }));
    ASSERT_TRUE(spinUntil([] { return displayedCount() == 1; }));

    center.removeDeliveredNotifications({"A"});
    ASSERT_TRUE(spinUntil([] { return displayedCount() == 0; }));
    const auto shown = history();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].first, "Reminder due");
    // The server reads markup, so the text's own markup characters reach it escaped.
    EXPECT_EQ(shown[0].second, "Mon, Jan 5\n&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;");
}

TEST_F(NotificationServerTest, neverClosesANotificationOfAServerThatRestarted)
{
    DBusNotificationServer server;
    const auto first = await(server.notify("First", "one"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(spinUntil([] { return displayedCount() == 1; }));

    dunst.reset(); // the old server lets go of its name before the new one asks for it
    dunst = std::make_unique<Dunst>();
    ASSERT_TRUE(dunst->waitUntilServing());
    const auto second = await(server.notify("Second", "two"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, first->id); // the new server counts from the start again
    EXPECT_NE(second->instance, first->instance);
    ASSERT_TRUE(spinUntil([] { return displayedCount() == 1; }));

    server.close(*first);
    await(server.capabilities()); // a round trip: any close sent before it has been handled
    EXPECT_EQ(displayedCount(), 1);

    server.close(*second);
    EXPECT_TRUE(spinUntil([] { return displayedCount() == 0; }));
}
