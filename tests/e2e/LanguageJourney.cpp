#include "AppShellFixtures.h"
#include "support/e2e/PrivateDesktop.h"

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

} // namespace

// A person who reads Arabic opens the tray menu: cues are called مذكّرات (a note left for
// oneself), never تلميحات (a hint to someone), and the menu is in Arabic throughout.
TEST(LanguageJourney, theTrayMenuInArabicCallsACueANoteLeftForOneself)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    pinwell::platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setString("sandbox.language", "ar");

    ServiceProcess& pinwell = desktop.launchPinwell();
    const auto icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); });
    ASSERT_TRUE(icon) << pinwell.logTail();
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application);

    desktop.input().click(icon->center(), MouseButton::right);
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
