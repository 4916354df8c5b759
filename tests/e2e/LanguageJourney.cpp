#include "AppShellFixtures.h"
#include "TrayMenuSteps.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

#include <QImage>
#include <cstdlib>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

QStringList namesOf(const AtspiNode& application, const QString& role)
{
    QStringList names;
    for (const AtspiNode& node : application.findAll(role))
        names.append(node.name());
    return names;
}

// How tall the ink of column `x` of `row` is: the rows between its topmost and its lowest pixel
// that stand out from the row's background (0 when the column is blank).
int inkHeight(const QImage& row, int x)
{
    const int background = qGray(row.pixel(1, row.height() / 2));
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < row.height(); ++y) {
        if (std::abs(qGray(row.pixel(x, y)) - background) < 96)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// Starts the program in Arabic on `desktop` and opens its tray menu with the pointer;
// `application` is the program's accessible application.
::testing::AssertionResult openTrayMenuInArabic(PrivateDesktop& desktop,
                                                std::optional<AtspiNode>& application)
{
    if (auto started = desktop.start(); !started)
        return started;
    writeFinishedOnboarding(desktop.home());
    pinwell::platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setString("sandbox.language", "ar");
    ServiceProcess& pinwell = desktop.launchPinwell();
    const auto icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); });
    if (!icon)
        return ::testing::AssertionFailure() << "no tray icon\n" << pinwell.logTail();
    application = desktop.accessibility().waitForApplication(pinwell.pid());
    if (!application)
        return ::testing::AssertionFailure() << "no accessible application";
    if (!openTrayMenuAt(desktop, pinwell.pid(), *application, "إيقاف Pinwell مؤقتًا"))
        return ::testing::AssertionFailure() << "the tray menu did not open\n" << pinwell.logTail();
    return ::testing::AssertionSuccess();
}

} // namespace

// A person who reads Arabic opens the tray menu: cues are called مذكّرات (a note left for
// oneself), never تلميحات (a hint to someone), and the menu is in Arabic throughout.
TEST(LanguageJourney, theTrayMenuInArabicCallsACueANoteLeftForOneself)
{
    PrivateDesktop desktop;
    std::optional<AtspiNode> application;
    ASSERT_TRUE(openTrayMenuInArabic(desktop, application));
    ASSERT_TRUE(application->waitFor("menu item", "إيقاف Pinwell مؤقتًا"))
        << "the tray menu does not offer to pause, in Arabic";
    const QStringList shown = namesOf(*application, "menu item") + namesOf(*application, "menu");
    EXPECT_TRUE(shown.contains("ترك مذكّرة")) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains("البحث في المذكّرات…")) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains("مسح المذكّرات")) << shown.join(" | ").toStdString();
    for (const QString& name : shown)
        EXPECT_FALSE(name.contains("تلميح")) << name.toStdString();
    ASSERT_TRUE(desktop.input().pressChord("Escape"));
    // The program ends with the desktop only once the menu has closed, as after a person's
    // Escape: key events still on their way at the end would be left undelivered (and unfreed).
    EXPECT_TRUE(waitUntil([&] {
        const auto item = application->find("menu item", "إيقاف Pinwell مؤقتًا");
        return !item || !item->has(AtspiState::showing);
    }));
}

// The keys beside a tray menu item read as they are pressed in a right-to-left menu too: Settings
// shows "Ctrl+," (the comma last, at the far side from the modifier), never ",+Ctrl".
TEST(LanguageJourney, theTrayMenuInArabicWritesCtrlCommaLeftToRight)
{
    PrivateDesktop desktop;
    std::optional<AtspiNode> application;
    ASSERT_TRUE(openTrayMenuInArabic(desktop, application));
    const auto settings = application->waitFor("menu item", "الإعدادات…");
    ASSERT_TRUE(settings) << "the tray menu has no Settings item, in Arabic";
    const auto row = waitFor<QRect>([&] { return settings->screenExtents(); });
    ASSERT_TRUE(row && !row->isEmpty());
    // The keys stand on the row's left side in a right-to-left menu, the item's name on its right.
    const QImage keys =
        desktop.capture(QRect(row->topLeft(), QSize(row->width() / 3, row->height())));
    keepScreenshot(desktop.capture(row->adjusted(0, -4, 0, 4)), "tray-menu-keys-ar.png");
    ASSERT_FALSE(keys.isNull());
    int first = -1;
    int last = -1;
    for (int x = 2; x < keys.width(); ++x) {
        if (inkHeight(keys, x) == 0)
            continue;
        if (first < 0)
            first = x;
        last = x;
    }
    ASSERT_GE(first, 0) << "no keys are written beside Settings";
    // "C" opens the keys and stands a whole letter tall; the comma closes them, small and low.
    EXPECT_GT(inkHeight(keys, first), inkHeight(keys, last))
        << "the keys beside Settings do not read Ctrl+, from the left";
    ASSERT_TRUE(desktop.input().pressChord("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !settings->has(AtspiState::showing); }));
}
