#include "TrayMenuSteps.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

#include <QFileInfo>
#include <csignal>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

// A person starts Pinwell for the first time on an ordinary desktop with a tray panel.
TEST(FirstStartJourney, showsTheTrayIconHandsALinkOverAndEndsCleanlyOnSigterm)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    ASSERT_FALSE(QFileInfo::exists(desktop.home().dataFolder()));

    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(pinwell.isRunning());
    const auto icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); });
    ASSERT_TRUE(icon) << "no tray icon in the panel\n" << pinwell.logTail();
    // Where the icon is asked again each time: the panel may still move it after it first
    // showed (seen on a loaded machine: the icon drawn at the panel's end, its first place flat).
    EXPECT_TRUE(waitUntil([&] {
        const auto shown = desktop.trayIcon(pinwell.pid());
        return shown && showsDetail(desktop.capture(), *shown);
    })) << "the icon's place in the panel shows one flat colour";

    // The desktop entry starts a second process for a link; it hands the link over and ends by
    // itself (how long that takes is measured by bench/e2e).
    const ProgramRun second = desktop.runPinwell({"pinwell://library"});
    EXPECT_EQ(second.end, ProcessEnd::exited(0)) << "after " << second.took.count() << " ms";
    EXPECT_TRUE(pinwell.isRunning());

    pinwell.sendSignal(SIGTERM);
    EXPECT_EQ(pinwell.waitForEnd(5s), ProcessEnd::exited(0)) << pinwell.logTail();
}

// The tray icon's menu opens under the pointer and its Quit command ends the program.
TEST(FirstStartJourney, quitFromTheTrayMenuEndsTheProgram)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    ServiceProcess& pinwell = desktop.launchPinwell();
    const auto icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); });
    ASSERT_TRUE(icon);
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application) << "the program never appeared on the accessibility bus";

    const auto quit = openTrayMenuAt(desktop, pinwell.pid(), *application, "Quit Pinwell");
    ASSERT_TRUE(quit) << "no Quit item in the tray menu";
    ASSERT_TRUE(quit->press());
    EXPECT_EQ(pinwell.waitForEnd(5s), ProcessEnd::exited(0));
}
