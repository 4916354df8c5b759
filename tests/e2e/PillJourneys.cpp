/*
 * Starts the program on a private desktop, finds its pill by process id and window geometry, then
 * checks the pixels there.
 */
#include "AppShellFixtures.h"
#include "PinwellPills.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"
#include "support/e2e/XConnection.h"

using namespace pinwell::e2e;
using namespace std::chrono_literals;

// A person who finished getting started sees one resting pill at the top centre of the screen.
TEST(PillJourney, oneRestingPillSitsAtTheTopCentreOfThePrimaryMonitor)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start({.compositor = Compositor::xcompmgr}));
    writeFinishedOnboarding(desktop.home());
    paintDesktop(desktop.x());
    ServiceProcess& pinwell = desktop.launchPinwell();

    QList<QRect> pills;
    // Each poll overwrites `pills`, so once this passes the list is non-empty and `first()` below
    // is valid.
    ASSERT_TRUE(
        waitUntil([&] { return !(pills = pillsOf(desktop.x(), pinwell.pid())).isEmpty(); }, 15s))
        << pinwell.logTail();
    EXPECT_EQ(pills.size(), 1);
    const QRect pill = pills.first();
    QImage capture;
    EXPECT_TRUE(waitUntil([&] { return showsDetail(capture = desktop.capture(), pill); }, 5s))
        << "nothing drawn where the pill is";
    // A pill centred at x = 960 gives a strip from 660 to 1259.
    keepScreenshot(capture.copy(QRect(pill.center().x() - 300, 0, 600, 120)), "pill-resting.png");
}
