/*
 * Checks the System notifications switch through the accessibility tree, once with a notification
 * service and once without. Both tests open the same session, which starts a private desktop,
 * launches the program and walks from the tray menu to the Notifications page. They then press the
 * switch and compare three things: the stored preference, the switch's checked state and the text
 * on the page. A session has to be opened successfully before its window or process is used.
 */
#include "AppShellFixtures.h"
#include "TrayMenuSteps.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// The program started by someone who has finished getting started, its settings window open on
// the Notifications page.
struct NotificationsSession {
    // Declared before the window, so the accessibility node is destroyed before the desktop it was
    // reached through.
    PrivateDesktop desktop;
    // Borrowed from the desktop, which hands out a reference at launch; null until open() gets
    // that far.
    ServiceProcess* pinwell = nullptr;
    std::optional<AtspiNode> window;

    ::testing::AssertionResult open(DesktopOptions options)
    {
        if (auto started = desktop.start(options); !started)
            return started;
        // Written before the launch, so that the program finds getting started already done when
        // it starts.
        writeFinishedOnboarding(desktop.home());
        pinwell = &desktop.launchPinwell();
        const auto icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell->pid()); });
        const auto application = desktop.accessibility().waitForApplication(pinwell->pid());
        if (!icon || !application)
            return ::testing::AssertionFailure() << "no tray icon\n" << pinwell->logTail();
        const auto item = openTrayMenuAt(desktop, pinwell->pid(), *application, "Settings…");
        if (!item || !item->press())
            return ::testing::AssertionFailure() << "no Settings… item\n" << pinwell->logTail();
        window = application->waitForWindow("Pinwell Settings");
        if (!window)
            return ::testing::AssertionFailure() << "no settings window\n" << pinwell->logTail();
        const auto section = window->waitFor("push button", "Notifications settings");
        if (!section || !section->press())
            return ::testing::AssertionFailure() << "no Notifications section";
        // The page's introductory label is the proof that pressing the section switched pages.
        if (!window->waitFor("label", "Choose the feedback Pinwell gives when you leave "
                                      "something or it returns."))
            return ::testing::AssertionFailure() << "the Notifications page did not show";
        return ::testing::AssertionSuccess();
    }

    std::optional<bool> stored() const
    {
        return storedBool(desktop.home(), "preferences.systemNotifications");
    }
};

// Whether the label is on screen, waiting for it.
bool showsLabel(const AtspiNode& window, const QString& text)
{
    // Looks the label up afresh on each poll, and a label that exists but is hidden does not
    // count.
    return waitUntil([&] {
        const auto label = window.find("label", text);
        return label && label->has(AtspiState::showing);
    });
}

const char* const noService =
    "This desktop has no notification service running, so System notifications stay off.";

} // namespace

// Journey 2: with a notification server, turning System notifications on stores it.
TEST(NotificationsSettingsJourney, withDunstTurningSystemNotificationsOnStoresIt)
{
    NotificationsSession session;
    ASSERT_TRUE(session.open({}));
    const auto system = session.window->waitFor("push button", "System notifications");
    ASSERT_TRUE(system);
    EXPECT_FALSE(system->has(AtspiState::checked));
    keepScreenshot(session.desktop.capture(session.window->screenExtents().value_or(QRect())),
                   "settings-notifications.png");
    ASSERT_TRUE(system->press());
    // An empty optional and a stored false both compare unequal to true, so polling goes on until
    // true is stored.
    EXPECT_TRUE(waitUntil([&] { return session.stored() == true; })) << session.pinwell->logTail();
    EXPECT_TRUE(waitUntil([&] { return system->has(AtspiState::checked); }));
    // The label may be missing or merely hidden; either passes.
    const auto note = session.window->find("label", noService);
    EXPECT_FALSE(note && note->has(AtspiState::showing));
}

// Journey 2: without one, the switch stays off and the page says why.
TEST(NotificationsSettingsJourney, withoutANotificationServerTheSwitchStaysOffAndThePageSaysWhy)
{
    NotificationsSession session;
    DesktopOptions options;
    options.notifications = false;
    ASSERT_TRUE(session.open(options));
    EXPECT_TRUE(showsLabel(*session.window, noService));
    const auto system = session.window->waitFor("push button", "System notifications");
    ASSERT_TRUE(system);
    ASSERT_TRUE(system->press());
    // Waiting for the banner first shows that the press has been handled. Checked straight after
    // the press, the two expectations below could pass before the program had reacted.
    EXPECT_TRUE(session.window->waitFor(
        {}, "Error: Desktop notifications are not available. Your cues remain saved; alerts "
            "show once the desktop’s notification service answers."))
        << "the refusal shows in the window's banner";
    // Passes when nothing is stored as well as when false is.
    EXPECT_NE(session.stored(), true);
    EXPECT_FALSE(system->has(AtspiState::checked));
}
