// The Notch page of the settings window on a real desktop: a choice made there reaches the real
// pill at once and is kept in the settings file.
#include "AppShellFixtures.h"
#include "NotchSettingsPage.h"
#include "PinwellPills.h"
#include "SettledCapture.h"
#include "ShownNodes.h"
#include "support/e2e/PillDesktop.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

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
    const auto application = openNotchPage(desktop, pinwell);
    ASSERT_TRUE(application) << "the settings window's Notch page did not open\n"
                             << pinwell.logTail();
    if (const auto window =
            waitFor<QRect>([&] { return largestWindowOf(desktop.x(), pinwell.pid()); }))
        keepScreenshot(desktop.capture(*window), "settings-notch.png");

    // Chosen as a screen reader chooses: the entry's press closes the menu as a click does.
    const auto position = settingsControl(*application, "Position");
    ASSERT_TRUE(position && position->press());
    const auto bottom = application->waitFor("menu item", "Bottom");
    ASSERT_TRUE(bottom && bottom->press());
    EXPECT_TRUE(waitUntil([&] { return !bottom->has(AtspiState::showing); }))
        << "the menu stayed open";
    ASSERT_TRUE(waitUntil([&] { return bottomPillsOf(desktop.x(), pinwell.pid()).size() == 1; }))
        << "the pill did not move to the bottom edge";
    EXPECT_TRUE(pillsOf(desktop.x(), pinwell.pid()).isEmpty()) << "and left the top edge";
    EXPECT_EQ(bottomPillsOf(desktop.x(), pinwell.pid()).first().size(), atTop.size());
    EXPECT_EQ(pinwell::platform::UserDefaults::openFile(desktop.home().settingsFile())
                  ->stringValue("preferences.notchPlacement"),
              QString("bottom"));

    ASSERT_TRUE(chooseSetting(*application, "Position", "Top"));
    ASSERT_TRUE(waitUntil([&] { return pillsOf(desktop.x(), pinwell.pid()).size() == 1; }));

    // A compact idle size draws a narrower resting pill, at once.
    const QRect strip(atTop.x(), 0, atTop.width(), 40);
    const auto restingWidth = [&] {
        return paintedArea(desktop.capture(strip), qRgb(0x8a, 0x9b, 0xb0), 8).width();
    };
    const int standardWidth = restingWidth();
    ASSERT_GT(standardWidth, 0) << "no resting pill is drawn";
    // The desktop's one monitor is its built-in display: sized here, and not listed again under
    // the external display sizes.
    EXPECT_TRUE(application->waitFor(
        "label",
        "Connect an external display to adjust its idle surface and Composer separately."));
    for (const AtspiNode& node : application->findAll({}))
        EXPECT_FALSE(node.name().endsWith(" · Idle") || node.name().endsWith(" · Composer"))
            << node.describe().toStdString();
    ASSERT_TRUE(chooseSetting(*application, "Built-in idle size", "Compact"));
    EXPECT_TRUE(waitUntil([&] { return restingWidth() > 0 && restingWidth() < standardWidth; }))
        << "the resting pill kept its width of " << standardWidth;
    EXPECT_EQ(pinwell::platform::UserDefaults::openFile(desktop.home().settingsFile())
                  ->stringValue("preferences.idleNotchSize"),
              QString("compact"));
}

// The lower groups of the page: the composer settings behind their disclosure, the external
// display sizes, and the animation preview, which plays in the miniature when pressed.
TEST(SettingsNotchJourney, thePreviewPlaysInTheMiniatureAndTheLowerGroupsShow)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    ServiceProcess& pinwell = desktop.launchPinwell();
    const auto application = openNotchPage(desktop, pinwell);
    ASSERT_TRUE(application) << pinwell.logTail();
    const auto window = waitFor<QRect>([&] { return largestWindowOf(desktop.x(), pinwell.pid()); });
    ASSERT_TRUE(window);

    const auto more = settingsControl(*application, "Composer and full-screen settings");
    ASSERT_TRUE(more && more->press());
    ASSERT_TRUE(settingsControl(*application, "Built-in Composer size"));
    ASSERT_TRUE(application->waitFor({}, "Show over full-screen apps"));
    keepScreenshot(desktop.capture(*window), "settings-notch-composer.png");

    const auto preview = settingsControl(*application, "Preview animation");
    ASSERT_TRUE(preview && preview->screenExtents());
    const QPoint page = window->center();
    // The page is scrolled a few lines at a time, each turn of the wheel taken before the next.
    const auto buttonBottom = [&] { return preview->screenExtents().value_or(QRect()).bottom(); };
    ASSERT_TRUE(waitUntil([&] {
        const int before = buttonBottom();
        if (before < window->bottom() - 40)
            return true;
        desktop.input().scroll(page, -3);
        waitUntil([&] { return buttonBottom() != before; }, 2s);
        return false;
    })) << "the preview button cannot be scrolled to";
    const auto button = settledExtents(*preview);
    ASSERT_TRUE(button);
    ASSERT_LT(button->bottom(), window->bottom()) << "the preview button cannot be scrolled to";
    // The miniature lies above its button: 100 high, as wide as the group.
    const QRect miniature(window->left() + 300, button->top() - 126, 320, 100);
    const QImage resting = settledScreen(desktop, miniature);
    keepScreenshot(desktop.capture(*window), "settings-notch-motion.png");

    ASSERT_TRUE(preview->press());
    EXPECT_TRUE(waitUntil([&] { return desktop.capture(miniature) != resting; }, 1500ms))
        << "the miniature did not move";
    // The picture of the preview is taken while the miniature holds still, expanded (from 0.77 s
    // to 1.67 s after the press).
    keepScreenshot(
        [&] {
            QImage expanded;
            waitUntil(
                [&] {
                    const QImage previous = expanded;
                    expanded = desktop.capture(miniature);
                    return expanded == previous && expanded != resting;
                },
                2s);
            return desktop.capture(*window);
        },
        "settings-notch-preview.png");
    EXPECT_TRUE(waitUntil([&] { return desktop.capture(miniature) == resting; }, 3s))
        << "the miniature did not come back to rest";

    for (int i = 0; i < 6; ++i)
        desktop.input().scroll(page, -5);
    keepScreenshot([&] { return settledScreen(desktop, *window); }, "settings-notch-delays.png");
    ASSERT_TRUE(application->waitFor("slider", "Closing delay"));

    // The General page ends with the dashboard's appearance: the card text size.
    const auto general = application->waitFor({}, "General settings");
    ASSERT_TRUE(general && general->press());
    ASSERT_TRUE(application->waitFor("slider", "Card text size"));
    // The page shows from its top once the switch is done: the wheel turns after that.
    settledScreen(desktop, *window);
    for (int i = 0; i < 8; ++i)
        desktop.input().scroll(page, -5);
    keepScreenshot([&] { return settledScreen(desktop, *window); },
                   "settings-general-appearance.png");
}
