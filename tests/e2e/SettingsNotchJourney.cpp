// The Notch page of the settings window on a real desktop: a choice made there reaches the real
// pill at once and is kept in the settings file.
#include "AppShellFixtures.h"
#include "PinwellPills.h"
#include "support/e2e/PillDesktop.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// The program's windows that hang from the bottom edge of the screen, centred on it.
QList<QRect> bottomPillsOf(const XConnection& x, qint64 pid)
{
    const QSize screen = x.screenSize();
    QList<QRect> pills;
    for (const QRect& frame : windowsOf(x, pid))
        if (frame.bottom() == screen.height() - 1 &&
            std::abs(frame.center().x() - screen.width() / 2) <= 2)
            pills << frame;
    return pills;
}

// The largest window of the program: the settings window once it is shown.
std::optional<QRect> largestWindowOf(const XConnection& x, qint64 pid)
{
    std::optional<QRect> largest;
    for (const QRect& frame : windowsOf(x, pid))
        if (frame.width() > 600 &&
            (!largest || frame.width() * frame.height() > largest->width() * largest->height()))
            largest = frame;
    return largest;
}

// Presses the drop-down named `menu` and then its entry `entry`.
bool choose(const AtspiNode& application, const QString& menu, const QString& entry)
{
    const auto control = waitFor<AtspiNode>([&]() -> std::optional<AtspiNode> {
        for (const AtspiNode& node : application.findAll({}, menu))
            if (node.role() != "label")
                return node;
        return std::nullopt;
    });
    if (!control || !control->press())
        return false;
    const auto item = application.waitFor("menu item", entry);
    return item && item->press();
}

} // namespace

TEST(SettingsNotchJourney, choosingBottomOnTheNotchPageMovesTheRealPillAtOnce)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    paintDesktop(desktop.x());

    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(waitUntil([&] { return pillsOf(desktop.x(), pinwell.pid()).size() == 1; }))
        << pinwell.logTail();
    const QRect atTop = pillsOf(desktop.x(), pinwell.pid()).first();
    const auto icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); });
    ASSERT_TRUE(icon) << pinwell.logTail();
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application);

    desktop.input().click(icon->center(), MouseButton::right);
    const auto settings = application->waitFor("menu item", "Settings…");
    ASSERT_TRUE(settings && settings->press());
    const auto notch = application->waitFor({}, "Notch settings");
    ASSERT_TRUE(notch) << "the settings window shows no Notch section";
    ASSERT_TRUE(notch->press());
    ASSERT_TRUE(application->waitFor({}, "How Pinwell appears"));
    if (const auto window =
            waitFor<QRect>([&] { return largestWindowOf(desktop.x(), pinwell.pid()); }))
        keepScreenshot(desktop.capture(*window), "settings-notch.png");

    ASSERT_TRUE(choose(*application, "Position", "Bottom"));
    ASSERT_TRUE(waitUntil([&] { return bottomPillsOf(desktop.x(), pinwell.pid()).size() == 1; }))
        << "the pill did not move to the bottom edge";
    EXPECT_TRUE(pillsOf(desktop.x(), pinwell.pid()).isEmpty()) << "and left the top edge";
    EXPECT_EQ(bottomPillsOf(desktop.x(), pinwell.pid()).first().size(), atTop.size());
    EXPECT_EQ(pinwell::platform::UserDefaults::openFile(desktop.home().settingsFile())
                  ->stringValue("preferences.notchPlacement"),
              QString("bottom"));

    ASSERT_TRUE(choose(*application, "Position", "Top"));
    ASSERT_TRUE(waitUntil([&] { return pillsOf(desktop.x(), pinwell.pid()).size() == 1; }));

    // A compact idle size draws a narrower resting pill, at once.
    const QRect strip(atTop.x(), 0, atTop.width(), 40);
    const auto restingWidth = [&] {
        return paintedArea(desktop.capture(strip), qRgb(0x8a, 0x9b, 0xb0), 8).width();
    };
    const int standardWidth = restingWidth();
    ASSERT_GT(standardWidth, 0) << "no resting pill is drawn";
    ASSERT_TRUE(choose(*application, "Built-in idle size", "Compact"));
    EXPECT_TRUE(waitUntil([&] { return restingWidth() > 0 && restingWidth() < standardWidth; }))
        << "the resting pill kept its width of " << standardWidth;
    EXPECT_EQ(pinwell::platform::UserDefaults::openFile(desktop.home().settingsFile())
                  ->stringValue("preferences.idleNotchSize"),
              QString("compact"));
}
