#include "Platform/linux/LinuxSystemEvents.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

using namespace pinwell::platform;
using pinwell::test::spinUntil;

namespace {

constexpr auto patience = std::chrono::seconds(10);

// No system bus: every test runs as if the machine had none, unless it provides one itself.
void withoutSystemBus()
{
    // Nothing listens at this path, so connecting fails instead of reaching the machine's own bus.
    // It has an effect only before the process first uses the system bus.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/pinwell-test/system_bus_socket");
}

// Sends input to the test display through the XTEST extension.
class FakeInput {
public:
    FakeInput()
    {
        // A null display name makes xcb read DISPLAY. xcb_connect returns an object even when it
        // fails, so the error check here and the disconnect in the destructor hold in both cases.
        m_connection = xcb_connect(nullptr, nullptr);
        if (!xcb_connection_has_error(m_connection))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~FakeInput() { xcb_disconnect(m_connection); }

    // A detail of 0 makes the coordinates absolute positions on the root window, not offsets.
    void movePointer(int16_t x, int16_t y) { send(XCB_MOTION_NOTIFY, 0, x, y); }
    void pressKey()
    {
        const xcb_keycode_t shift = 50;
        // The release follows at once so that no key stays held down on the display for later
        // tests.
        send(XCB_KEY_PRESS, shift, 0, 0);
        send(XCB_KEY_RELEASE, shift, 0, 0);
    }

private:
    // xcb only buffers requests, so without the round trip an idleSeconds() right after this could
    // be read before the server has seen the input.
    void send(uint8_t type, uint8_t detail, int16_t x, int16_t y)
    {
        xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, m_root, x, y, 0);
        // A round trip: the server has handled the input when it answers.
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
};

// The name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores. Lambdas given for `send` must capture nothing to convert to the function pointer.
struct InputCase {
    const char* name;
    void (*send)(FakeInput&);
};

class IdleTime : public testing::TestWithParam<InputCase> {};

TEST_P(IdleTime, GrowsWithoutInputAndStartsAgainOnInput)
{
    withoutSystemBus();
    LinuxSystemEvents events;
    FakeInput input;
    input.movePointer(10, 10);
    ASSERT_TRUE(events.idleSeconds().has_value());

    // Without input the idle time grows.
    const double start = *events.idleSeconds();
    // A missing reading counts as 0 and so never as growth. With a start of 0.02 the wait lasts
    // until 0.32, which also ensures that a reading not reset by the input would fail the 0.3
    // limit below.
    ASSERT_TRUE(
        spinUntil([&] { return events.idleSeconds().value_or(0) >= start + 0.3; }, patience));

    // Input starts it again from zero.
    const double before = *events.idleSeconds();
    GetParam().send(input);
    const std::optional<double> after = events.idleSeconds();
    ASSERT_TRUE(after.has_value());
    EXPECT_LT(*after, before);
    EXPECT_LT(*after, 0.3);
}

INSTANTIATE_TEST_SUITE_P(
    Input, IdleTime,
    testing::Values(InputCase{"Key", [](FakeInput& input) { input.pressKey(); }},
                    InputCase{"Pointer", [](FakeInput& input) { input.movePointer(200, 300); }}),
    [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

TEST(LinuxSystemEvents, WorksWithoutASystemBus)
{
    withoutSystemBus();
    if (QDBusConnection::systemBus().isConnected())
        GTEST_SKIP() << "an earlier test in this process provided a system bus";
    LinuxSystemEvents events;
    QSignalSpy sleep(&events, &SystemEvents::willSleep);
    QSignalSpy locked(&events, &SystemEvents::screenLocked);
    // Delivers whatever the constructor may have queued, so that a stray signal would be counted
    // before the checks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.idleSeconds().has_value());
    EXPECT_EQ(sleep.count(), 0);
    EXPECT_EQ(locked.count(), 0);
}

TEST(LinuxSystemEvents, IdleTimeIsMissingWithoutADisplay)
{
    withoutSystemBus();
    LinuxSystemEvents events({.display = "unix:/nonexistent-display-99", .zoneFiles = {}});
    // The answer is an empty optional and not 0, which would read as input given just now.
    EXPECT_EQ(events.idleSeconds(), std::nullopt);
}

// A screen saver on its own connection to the session bus, and another program that merely
// sends the same signal.
class ScreenSaverService {
public:
    // Qt hands back the existing connection for a name already in use, so each service needs its
    // own `connectionName` to be a separate sender on the bus. Without `ownName` its signals have
    // the same path, interface and member, but their sender does not own the screen saver's name.
    explicit ScreenSaverService(const QString& connectionName, bool ownName)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
    {
        if (ownName)
            m_bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }
    ~ScreenSaverService()
    {
        // Given up explicitly, since `m_bus` still refers to the connection when it is
        // disconnected below.
        m_bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        QDBusConnection::disconnectFromBus(m_bus.name());
    }
    // Sends the signal and waits until the bus has taken it.
    void activeChanged(bool active)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"));
        signal << active;
        m_bus.send(signal);
        // The bus handles one connection's messages in order, so its answer to Ping shows that it
        // has already taken the signal. This gives signals from two services a definite order.
        m_bus.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
    }

private:
    QDBusConnection m_bus;
};

TEST(LinuxSystemEvents, ScreenSaverReportsLockAndUnlockOnce)
{
    withoutSystemBus();
    ScreenSaverService saver(QStringLiteral("screen-saver"), true);
    LinuxSystemEvents events;
    QSignalSpy locked(&events, &SystemEvents::screenLocked);
    QSignalSpy unlocked(&events, &SystemEvents::screenUnlocked);

    // The events learn who owns the name without blocking; until then the signal is not taken.
    ASSERT_TRUE(spinUntil(
        [&] {
            saver.activeChanged(true);
            return locked.count() > 0;
        },
        patience));
    // A repeated true is no change and must not be reported. The false after it marks the end:
    // once the unlock has arrived, the repeat has been handled too, so a lock count of 1 is
    // conclusive.
    saver.activeChanged(true);
    saver.activeChanged(false);
    ASSERT_TRUE(spinUntil([&] { return unlocked.count() == 1; }, patience));
    EXPECT_EQ(locked.count(), 1);
}

TEST(LinuxSystemEvents, ScreenSaverSignalsFromOtherProgramsAreIgnored)
{
    withoutSystemBus();
    ScreenSaverService saver(QStringLiteral("screen-saver"), true);
    ScreenSaverService impostor(QStringLiteral("impostor"), false);
    LinuxSystemEvents events;
    QSignalSpy locked(&events, &SystemEvents::screenLocked);
    QSignalSpy unlocked(&events, &SystemEvents::screenUnlocked);
    ASSERT_TRUE(spinUntil(
        [&] {
            saver.activeChanged(true);
            return locked.count() > 0;
        },
        patience));

    // Each time the impostor's signal goes first; the screen saver's last signal marks the end.
    impostor.activeChanged(false);
    saver.activeChanged(true);
    saver.activeChanged(false);
    // Had the impostor's false counted, the three signals would have made an unlock, a second lock
    // and a second unlock. Waiting for at least one lets the exact checks below report such an
    // excess instead of a timeout.
    ASSERT_TRUE(spinUntil([&] { return unlocked.count() >= 1; }, patience));
    EXPECT_EQ(locked.count(), 1);
    EXPECT_EQ(unlocked.count(), 1);

    impostor.activeChanged(true);
    // The state is unlocked by now, so this false changes nothing unless the impostor's true was
    // taken; then it would add a second unlock, and the next true a third lock.
    saver.activeChanged(false);
    saver.activeChanged(true);
    ASSERT_TRUE(spinUntil([&] { return locked.count() >= 2; }, patience));
    EXPECT_EQ(locked.count(), 2);
    EXPECT_EQ(unlocked.count(), 1);
}

// logind on the harness bus, standing in for the system bus: it answers the session lookup and
// sends the sleep and lock signals.
class FakeLogind final : public QDBusVirtualObject {
public:
    FakeLogind()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                              QStringLiteral("fake-logind")))
    {
        // The object is registered before the name, so whoever sees the name appear finds the
        // object behind it.
        m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), this);
        m_bus.registerService(QStringLiteral("org.freedesktop.login1"));
    }
    ~FakeLogind() override
    {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.login1"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
        QDBusConnection::disconnectFromBus(m_bus.name());
    }

    // Both lookups get the same session, whatever their arguments. Returning false makes Qt answer
    // the call with an error.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String("GetSessionByPID") &&
            message.member() != QLatin1String("GetSession"))
            return false;
        ++sessionLookups;
        // Wrapped so that the reply carries a D-Bus object path and not a plain string.
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(sessionPath))));
        return true;
    }
    QString introspect(const QString&) const override { return {}; }

    // logind uses one signal for both directions: true before the machine sleeps, false after it
    // has woken.
    void prepareForSleep(bool sleeping)
    {
        send(QStringLiteral("/org/freedesktop/login1"),
             QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
             {sleeping});
    }
    void sessionSignal(const QString& name)
    {
        send(sessionPath, QStringLiteral("org.freedesktop.login1.Session"), name, {});
    }

    int sessionLookups = 0;
    // Lookups answer with this path and session signals are sent from it, so the two must agree.
    // It is declared before `m_bus` so that it exists before the connection does.
    const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/c1");

private:
    void send(const QString& path, const QString& interface, const QString& name,
              const QVariantList& arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
        signal.setArguments(arguments);
        m_bus.send(signal);
    }

    QDBusConnection m_bus;
};

TEST(LinuxSystemEvents, LogindReportsSleepWakeAndSessionLocks)
{
    // The session bus doubles as the system bus, so that the events find FakeLogind there.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
    FakeLogind logind;
    LinuxSystemEvents events;
    if (!QDBusConnection::systemBus().isConnected())
        GTEST_SKIP() << "an earlier test in this process ran without a system bus";
    QSignalSpy sleep(&events, &SystemEvents::willSleep);
    QSignalSpy wake(&events, &SystemEvents::didWake);
    QSignalSpy locked(&events, &SystemEvents::screenLocked);
    QSignalSpy unlocked(&events, &SystemEvents::screenUnlocked);

    // Signals count once the events know logind's connection and their session.
    ASSERT_TRUE(spinUntil(
        [&] {
            // Several Lock signals may be sent before one counts. They all precede the Unlock on
            // the same connection, and the final lock count of 1 shows that repeats are not
            // reported.
            logind.sessionSignal(QStringLiteral("Lock"));
            return locked.count() > 0;
        },
        patience));
    // Repeating the signal must not lead to repeated lookups.
    EXPECT_EQ(logind.sessionLookups, 1);
    logind.sessionSignal(QStringLiteral("Unlock"));
    ASSERT_TRUE(spinUntil([&] { return unlocked.count() == 1; }, patience));

    logind.prepareForSleep(true);
    ASSERT_TRUE(spinUntil([&] { return sleep.count() == 1; }, patience));
    logind.prepareForSleep(false);
    ASSERT_TRUE(spinUntil([&] { return wake.count() == 1; }, patience));
    // Waking must not count as another sleep, nor sleeping as another lock.
    EXPECT_EQ(sleep.count(), 1);
    EXPECT_EQ(locked.count(), 1);
}

} // namespace
