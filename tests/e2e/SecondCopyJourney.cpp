// Pinwell started again in the same session, as from the application menu: the second copy
// hands over to the running one quietly and ends, and the running one opens its dashboard.
#include "AppShellFixtures.h"
#include "support/e2e/PrivateDesktop.h"

using namespace pinwell::e2e;
using namespace std::chrono_literals;

TEST(SecondCopyJourney, aSecondStartInTheSameSessionOpensTheDashboardQuietly)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    writeCues(desktop.home(), 1);
    ServiceProcess& pinwell = desktop.launchPinwell();
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application) << pinwell.logTail();
    ASSERT_TRUE(waitUntil([&] { return snapshotCues(desktop.home()).has_value(); }))
        << pinwell.logTail();

    const ProgramRun second = desktop.runPinwell({});
    EXPECT_EQ(second.end, ProcessEnd::exited(0)) << second.output;
    EXPECT_EQ(second.output.trimmed(), QString()) << "the second copy said something";
    EXPECT_TRUE(application->waitForWindow("Pinwell Dashboard")) << pinwell.logTail();
    EXPECT_EQ(desktop.notifications().shownSoFar().size(), 0) << "a notification was shown";
    EXPECT_TRUE(pinwell.isRunning());
}
