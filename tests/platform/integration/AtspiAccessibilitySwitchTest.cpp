#include "Platform/linux/AtspiAccessibilitySwitch.h"
#include "support/desktop/AccessibilityServices.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using namespace pinwell::platform;
using pinwell::test::await;
using pinwell::test::spinUntil;

namespace {

// The switch as the launcher holds it, read by another client of the session bus.
bool launcherSaysOn()
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message);
    return reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

} // namespace

TEST(AtspiAccessibilitySwitchTest, followsTheSwitchWhereverItIsChanged)
{
    AccessibilityServices services;
    ASSERT_TRUE(services.isReady()) << "no accessibility bus launcher";
    AccessibilityServices::setEnabled(false);
    AtspiAccessibilitySwitch accessibilitySwitch;
    EXPECT_FALSE(await(accessibilitySwitch.read()));
    QSignalSpy changes(&accessibilitySwitch, &AccessibilitySwitch::isOnChanged);

    // Another program (the desktop's settings) turns it on and off: no read is asked for.
    AccessibilityServices::setEnabled(true);
    EXPECT_TRUE(spinUntil([&] { return accessibilitySwitch.isOn(); }));
    AccessibilityServices::setEnabled(false);
    EXPECT_TRUE(spinUntil([&] { return !accessibilitySwitch.isOn(); }));
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.at(0).at(0).toBool(), true);
    EXPECT_EQ(changes.at(1).at(0).toBool(), false);
}

// Reading the switch tells something only when it changed: reads of the same answer publish
// nothing, and a grant made elsewhere is published once, by the read that finds it or by the
// session's report, whichever comes first.
TEST(AtspiAccessibilitySwitchTest, aReadPublishesOnlyAChange)
{
    AccessibilityServices services;
    ASSERT_TRUE(services.isReady());
    AccessibilityServices::setEnabled(false);
    AtspiAccessibilitySwitch accessibilitySwitch;
    EXPECT_FALSE(await(accessibilitySwitch.read()));
    QSignalSpy changes(&accessibilitySwitch, &AccessibilitySwitch::isOnChanged);
    EXPECT_FALSE(await(accessibilitySwitch.read()));
    EXPECT_FALSE(await(accessibilitySwitch.read()));
    EXPECT_EQ(changes.size(), 0);

    AccessibilityServices::setEnabled(true);
    EXPECT_TRUE(spinUntil([&] { return await(accessibilitySwitch.read()); }));
    EXPECT_TRUE(await(accessibilitySwitch.read()));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).at(0).toBool(), true);
}

TEST(AtspiAccessibilitySwitchTest, turningItOnChangesTheSessionsSwitch)
{
    AccessibilityServices services;
    ASSERT_TRUE(services.isReady());
    AccessibilityServices::setEnabled(false);
    AtspiAccessibilitySwitch accessibilitySwitch;
    EXPECT_TRUE(await(accessibilitySwitch.turnOn()));
    EXPECT_TRUE(accessibilitySwitch.isOn());
    EXPECT_TRUE(launcherSaysOn());
}

TEST(AtspiAccessibilitySwitchTest, isOffWithoutALauncherAndNoticesOneThatStartsLater)
{
    auto accessibilitySwitch = std::make_unique<AtspiAccessibilitySwitch>();
    EXPECT_FALSE(await(accessibilitySwitch->read()));
    EXPECT_FALSE(await(accessibilitySwitch->turnOn())) << "nobody to turn on";

    {
        AccessibilityServices services;
        ASSERT_TRUE(services.isReady());
        AccessibilityServices::setEnabled(true);
        EXPECT_TRUE(spinUntil([&] { return accessibilitySwitch->isOn(); }));
    }
    EXPECT_TRUE(spinUntil([&] { return !accessibilitySwitch->isOn(); }))
        << "a launcher that quits takes the switch with it";

    // An answer still on its way when the object goes is dropped.
    auto task = accessibilitySwitch->read();
    accessibilitySwitch.reset();
    EXPECT_FALSE(await(std::move(task)));
}
