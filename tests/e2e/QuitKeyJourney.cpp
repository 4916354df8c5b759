// Ctrl+Q, which the tray menu shows beside Quit Pinwell, ends the program from each of its
// windows while that window has the keyboard: the dashboard, the settings, a cue's details over
// the dashboard and getting started.
#include "AppShellFixtures.h"
#include "SettingsWindowSteps.h"
#include "ShownNodes.h"
#include "support/e2e/PrivateDesktop.h"

#include <functional>

using namespace pinwell;
using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// The dashboard, opened as a launcher opens it.
std::optional<AtspiNode> openQuitDashboard(PrivateDesktop& desktop, const AtspiNode& application)
{
    // This second process must hand the address over and end with 0; the window is then looked for
    // in the program that was already running.
    if (desktop.runPinwell({"pinwell://library"}, 60s).end != ProcessEnd::exited(0))
        return std::nullopt;
    return application.waitForWindow(QStringLiteral("Pinwell Dashboard"), 30s);
}

// A cue's details, chosen from its card's menu in the dashboard.
std::optional<AtspiNode> openQuitDetails(PrivateDesktop& desktop, const AtspiNode& application)
{
    // Each step needs the one before it, and a missing one passes nullopt down the chain to the
    // single check below.
    const auto dashboard = openQuitDashboard(desktop, application);
    const auto grid = dashboard ? dashboard->waitFor("list") : std::nullopt;
    const auto card = grid ? grid->waitFor("list item") : std::nullopt;
    const auto area = card ? settledExtents(*card) : std::nullopt;
    if (!area)
        return std::nullopt;
    // A right click may bring up no menu the first time, so it is repeated with longer waits, up
    // to 3 + 5 + 10 = 18 s in all for the entry to show.
    for (const auto wait : {3s, 5s, 10s}) {
        desktop.input().click(area->center(), MouseButton::right);
        const auto entry = waitShowing(application, "menu item", QStringLiteral("Details"), wait);
        // The entry is clicked by position, so it must have stopped moving while the menu opens.
        const auto place = entry ? settledExtents(*entry) : std::nullopt;
        if (place) {
            desktop.input().click(place->center());
            return application.waitForWindow(QStringLiteral("Cue details"));
        }
    }
    return std::nullopt;
}

// One window to quit from. open returns nullopt when the window does not come up, and the test
// fails there with the program's log.
struct QuitWindow {
    const char* name;
    bool firstStart; // getting started shows itself on a first start
    std::function<std::optional<AtspiNode>(PrivateDesktop&, const ServiceProcess&,
                                           const AtspiNode&)>
        open;
};

const QuitWindow quitWindows[] = {
    {"the dashboard", false,
     [](PrivateDesktop& desktop, const ServiceProcess&, const AtspiNode& application) {
         return openQuitDashboard(desktop, application);
     }},
    {"the settings", false,
     [](PrivateDesktop& desktop, const ServiceProcess& pinwell, const AtspiNode& application) {
         return openSettingsFromTray(desktop, pinwell, application);
     }},
    {"a cue's details", false,
     [](PrivateDesktop& desktop, const ServiceProcess&, const AtspiNode& application) {
         return openQuitDetails(desktop, application);
     }},
    {"getting started", true,
     [](PrivateDesktop&, const ServiceProcess&, const AtspiNode& application) {
         return application.waitForWindow(QStringLiteral("Getting Started with Pinwell"), 30s);
     }},
};

} // namespace

TEST(QuitKeyJourney, ctrlQEndsTheProgramFromEachOfItsWindows)
{
    // A successful turn ends the program, so each window gets a desktop and a program of its own.
    for (const QuitWindow& shown : quitWindows) {
        SCOPED_TRACE(shown.name);
        PrivateDesktop desktop;
        ASSERT_TRUE(desktop.start());
        // Written before the launch, so that the program finds it when it starts; without it
        // getting started would show itself.
        if (!shown.firstStart)
            writeFinishedOnboarding(desktop.home());
        // One cue gives the dashboard the card whose menu leads to the details.
        writeCues(desktop.home(), 1);
        ServiceProcess& pinwell = desktop.launchPinwell();
        const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
        ASSERT_TRUE(application) << pinwell.logTail();
        // The settings are opened from the tray, so the icon must be there first. On a first start
        // the test goes straight to the window that shows itself.
        if (!shown.firstStart) {
            ASSERT_TRUE(waitUntil([&] { return desktop.trayIcon(pinwell.pid()).has_value(); }))
                << pinwell.logTail();
        }

        const auto window = shown.open(desktop, pinwell, *application);
        ASSERT_TRUE(window) << pinwell.logTail();
        // The chord goes to the window that has the keyboard; pressed too early, it would reach
        // another one or none.
        ASSERT_TRUE(waitUntil([&] { return window->has(AtspiState::active); }))
            << "the window does not have the keyboard";
        ASSERT_TRUE(desktop.input().pressChord("Ctrl+Q"));
        // Exit code 0 is asked for, so a crash on the way out does not pass as quitting.
        EXPECT_EQ(pinwell.waitForEnd(10s), ProcessEnd::exited(0)) << pinwell.logTail();
    }
}
