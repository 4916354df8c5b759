#include "e2e/AppShellFixtures.h"
#include "e2e/PinwellPills.h"
#include "support/e2e/PrivateDesktop.h"

#include <csignal>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::e2e;

// A person who chose the tray icon alone has no way back in once the panel holding the tray is
// gone: the pill comes back, and a desktop notification says why, once.
TEST(TrayLossJourney, theHiddenPillComesBackWhenTheTrayIsKilled)
{
    PrivateDesktop desktop;
    DesktopOptions options;
    options.trayHost = false; // a tray of the test's own, so that it can be killed
    ASSERT_TRUE(desktop.start(options));
    ServiceProcess& trayer = desktop.launch(
        "trayer", "trayer",
        {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24"});
    ASSERT_TRUE(
        waitUntil([&] { return desktop.x().selectionOwner("_NET_SYSTEM_TRAY_S0") != XCB_NONE; }));
    writeFinishedOnboarding(desktop.home());
    platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setBool("preferences.showNotch", false);

    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); }))
        << pinwell.logTail();
    EXPECT_TRUE(pillsOf(desktop.x(), pinwell.pid()).isEmpty()) << "the pill was hidden";

    trayer.sendSignal(SIGKILL);
    EXPECT_TRUE(waitUntil([&] { return !pillsOf(desktop.x(), pinwell.pid()).isEmpty(); }))
        << "no pill came back\n"
        << pinwell.logTail();
    EXPECT_EQ(storedBool(desktop.home(), "preferences.showNotch"), true);
    QList<ShownNotification> told;
    EXPECT_TRUE(waitUntil([&] {
        told = desktop.notifications().shownSoFar();
        return !told.isEmpty();
    }));
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].summary, "Pinwell");
    EXPECT_EQ(told[0].body, "The system tray is gone, so Pinwell shows its notch again.");
    EXPECT_TRUE(pinwell.isRunning());
}
