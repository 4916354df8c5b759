#include "e2e/AppShellFixtures.h"
#include "support/e2e/PrivateDesktop.h"

#include <QFileInfo>
#include <csignal>
#include <unistd.h>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

// On a computer where Pinwell has never run, a script starts a second copy that cannot reach
// the first over the session bus (another login's bus, or none). That copy must not become a
// second writer of the same cue file, whose next save would drop the other's cues: it says
// that Pinwell already runs and ends, and every note of the first copy stays.
TEST(TwoCopiesJourney, aSecondCopyOnAnotherBusRefusesToRunEvenOnTheFirstStart)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    ASSERT_FALSE(QFileInfo::exists(desktop.home().dataFolder()));
    ServiceProcess& first = desktop.launchPinwell();
    ASSERT_TRUE(waitFor<QRect>([&] { return desktop.trayIcon(first.pid()); })) << first.logTail();
    ASSERT_NE(desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes"), 0U);

    QProcessEnvironment noBus;
    noBus.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    for (const char* url : {"pinwell://leave?text=fromB-1", "pinwell://leave?text=fromB-2"}) {
        const ProgramRun second = desktop.runPinwell({url}, 10s, noBus);
        ASSERT_EQ(second.end, ProcessEnd::exited(1)) << "the second copy kept running\n"
                                                     << second.output;
        EXPECT_TRUE(second.output.contains("Pinwell is already running")) << second.output;
    }
    ASSERT_EQ(desktop.runPinwell({"pinwell://leave?text=fromA-1"}, 10s).end, ProcessEnd::exited(0));
    ASSERT_TRUE(waitUntil([&] { return storedCueHolding(desktop.home(), "fromA-1").has_value(); }))
        << first.logTail();
    EXPECT_EQ(storedCues(desktop.home())->size(), 1);
    EXPECT_FALSE(storedCueHolding(desktop.home(), "fromB-1"));
    EXPECT_TRUE(first.isRunning());
    first.sendSignal(SIGTERM);
    EXPECT_EQ(first.waitForEnd(5s), ProcessEnd::exited(0)) << first.logTail();
}
