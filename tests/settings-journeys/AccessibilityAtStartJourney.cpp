#include "e2e/AppShellFixtures.h"
#include "e2e/PinwellPills.h"
#include "support/e2e/PrivateDesktop.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::e2e;

namespace {

QDBusMessage accessibilityCall(const QString& method)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", method);
    message << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    return message;
}

bool setAccessibility(PrivateDesktop& desktop, bool on)
{
    QDBusMessage set = accessibilityCall("Set");
    set << QVariant::fromValue(QDBusVariant(on));
    return desktop.sessionBus().call(set, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

std::optional<bool> accessibilityIsOn(PrivateDesktop& desktop)
{
    const QDBusMessage reply =
        desktop.sessionBus().call(accessibilityCall("Get"), QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

} // namespace

// The desktop switched accessibility off at login. A person who chose webpage recognition gets
// it back when the program starts, and the program starts as always: tray icon and pill shown.
TEST(AccessibilityAtStartJourney, theSwitchTurnedOffAtLoginIsTurnedOnAgainAndTheProgramStarts)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    ASSERT_TRUE(setAccessibility(desktop, false));
    ASSERT_EQ(accessibilityIsOn(desktop), false);
    writeFinishedOnboarding(desktop.home());
    platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setBool("deepBrowserContextEnabled", true);

    ServiceProcess& pinwell = desktop.launchPinwell();
    EXPECT_TRUE(waitUntil([&] { return accessibilityIsOn(desktop) == true; })) << pinwell.logTail();
    EXPECT_TRUE(waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); }))
        << pinwell.logTail();
    EXPECT_TRUE(waitUntil([&] { return !pillsOf(desktop.x(), pinwell.pid()).isEmpty(); }))
        << pinwell.logTail();
    EXPECT_TRUE(desktop.accessibility().waitForApplication(pinwell.pid())) << pinwell.logTail();
    EXPECT_TRUE(pinwell.isRunning()) << pinwell.logTail();
}
