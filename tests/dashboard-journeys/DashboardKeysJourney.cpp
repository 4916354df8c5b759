// The dashboard window's own keys on a real desktop: Escape and Ctrl+W close it, as they close
// the settings window; Escape closes the palette first when it is open.
#include "e2e/AppShellFixtures.h"
#include "e2e/PinwellPills.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/Waiting.h"

#include <gtest/gtest.h>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// Looked up both through the window system and through accessibility, so it has to equal the real
// window title character for character.
const QString dashboardTitle = QStringLiteral("Pinwell Dashboard");

// Goes through the windows the process has at this moment and compares titles. No windows at all
// also gives false, so waiting for the negation is how the journey detects a closed dashboard.
bool dashboardShown(PrivateDesktop& desktop, qint64 pid)
{
    for (const PillWindow& w : windowsOfProcess(desktop.x(), pid))
        if (desktop.x().title(w.window) == dashboardTitle)
            return true;
    return false;
}

} // namespace

TEST(DashboardKeysJourney, escapeAndCtrlWCloseTheWindow)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    writeCues(desktop.home(), 2);
    ServiceProcess& pinwell = desktop.launchPinwell();
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application) << pinwell.logTail();
    ASSERT_TRUE(waitUntil([&] { return snapshotCues(desktop.home()).has_value(); }));

    // Both rounds use the same process, so the Ctrl+w round also shows that a dashboard closed
    // with Escape can be opened again.
    for (const QString& chord : {QStringLiteral("Escape"), QStringLiteral("Ctrl+w")}) {
        SCOPED_TRACE(chord.toStdString());
        // This run has to end with 0 by itself; the window is then looked for in the process
        // launched above, whose pid the checks use.
        ASSERT_EQ(desktop.runPinwell({"pinwell://library"}).end, ProcessEnd::exited(0));
        const auto window = application->waitForWindow(dashboardTitle);
        ASSERT_TRUE(window) << pinwell.logTail();
        ASSERT_TRUE(window->waitFor("label", "2 cues"));
        // Keys reach the window once the window manager has made it the active one.
        ASSERT_TRUE(waitUntil([&] {
            return dashboardShown(desktop, pinwell.pid()) &&
                   desktop.isActiveApplication(pinwell.pid());
        }));
        // Only Escape has two meanings, so only its round opens the palette first.
        if (chord == QStringLiteral("Escape")) {
            // A field that is missing and one that exists without the showing state both count as
            // a closed palette.
            const auto paletteShown = [&] {
                const auto field = window->find("text", "Search cues and actions");
                return field && field->has(AtspiState::showing);
            };
            ASSERT_TRUE(desktop.input().pressChord("Ctrl+k"));
            ASSERT_TRUE(waitUntil(paletteShown)) << pinwell.logTail();
            ASSERT_TRUE(desktop.input().pressChord("Escape"));
            // Wait for the palette to go before looking at the window: checked straight after the
            // key press, the window could still be up merely because the key had not been handled
            // yet.
            ASSERT_TRUE(waitUntil([&] { return !paletteShown(); })) << "the palette stayed";
            EXPECT_TRUE(dashboardShown(desktop, pinwell.pid())) << "Escape closed the palette "
                                                                   "and the window at once";
        }
        // In the Escape round this is the second press, now with no palette left to take it.
        ASSERT_TRUE(desktop.input().pressChord(chord));
        EXPECT_TRUE(waitUntil([&] { return !dashboardShown(desktop, pinwell.pid()); }))
            << chord.toStdString() << " left the dashboard open\n"
            << pinwell.logTail();
    }
    // Closing the window must not end the process.
    EXPECT_TRUE(pinwell.isRunning());
}
