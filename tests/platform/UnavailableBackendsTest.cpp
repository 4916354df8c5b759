#include "Platform/fake/FakeAccessibilitySwitch.h"
#include "Platform/linux/AtspiAccessibility.h"
#include "Platform/linux/X11Workspace.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <gtest/gtest.h>

using namespace pinwell::platform;
using pinwell::test::await;

TEST(X11Workspace, isUnavailableWithoutAnXDisplay)
{
    for (const QByteArray& display : {QByteArray(":1999"), QByteArray("nowhere:0")}) {
        X11Workspace workspace(X11Workspace::Options{display, {}, {}, {}});
        EXPECT_FALSE(workspace.isAvailable()) << display.data();
        EXPECT_FALSE(workspace.frontmostApplication());
        EXPECT_TRUE(workspace.runningApplications().isEmpty());
        EXPECT_FALSE(workspace.focusedWindowTitle(1));
        EXPECT_EQ(workspace.makeWindowObserver(1), nullptr);
    }
}

TEST(AtspiAccessibility, answersNothingWithoutAnAccessibilityBus)
{
    QDBusConnection nowhere =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/pinwell-test-bus"),
                                      QStringLiteral("pinwell-nowhere"));
    FakeAccessibilitySwitch trust;
    trust.setTurnOnWorks(false);
    AtspiAccessibility accessibility(trust, nowhere);
    EXPECT_FALSE(accessibility.isTrusted());
    accessibility.requestTrust();
    EXPECT_FALSE(accessibility.isTrusted());
    EXPECT_FALSE(await(accessibility.applicationElement(1)));
    const AccessibleElement element{QStringLiteral(":1.5"),
                                    QStringLiteral("/org/a11y/atspi/accessible/root")};
    EXPECT_FALSE(await(accessibility.children(element)));
    EXPECT_FALSE(await(accessibility.text(element, AccessibleText::title)));
    EXPECT_FALSE(await(accessibility.exposeTree(element)));
    QDBusConnection::disconnectFromBus(QStringLiteral("pinwell-nowhere"));
}

// Trust is asked on every context poll: it is the followed switch's value, with no call of
// its own, so it is right even where no bus answers and follows every change of the switch.
TEST(AtspiAccessibility, trustIsTheFollowedSwitchWithoutACallPerRead)
{
    QDBusConnection nowhere =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/pinwell-test-bus"),
                                      QStringLiteral("pinwell-nowhere-trust"));
    FakeAccessibilitySwitch trust;
    AtspiAccessibility accessibility(trust, nowhere);
    for (const bool on : {true, false, true}) {
        trust.setOnElsewhere(on);
        for (int poll = 0; poll < 3; ++poll)
            EXPECT_EQ(accessibility.isTrusted(), on);
    }
    EXPECT_EQ(trust.reads(), 0);

    trust.setOnElsewhere(false);
    accessibility.requestTrust();
    EXPECT_EQ(trust.turnOnRequests(), 1);
    EXPECT_TRUE(accessibility.isTrusted());
    QDBusConnection::disconnectFromBus(QStringLiteral("pinwell-nowhere-trust"));
}
