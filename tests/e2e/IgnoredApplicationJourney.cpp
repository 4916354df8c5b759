// Journey 4 of the settings: a person ignores Chromium on the Privacy page, chosen from the list
// of installed applications; from then on a cue left there no longer peeks when Chromium comes to
// the front, and a note sent while it is in front is not saved.
#include "AppShellFixtures.h"
#include "ShownNodes.h"
#include "TrayMenuSteps.h"
#include "support/desktop/ChromiumBrowser.h"
#include "support/desktop/PageServer.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

#include <QJsonArray>
#include <thread>
#include <unistd.h>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

int cueCount(const PinwellHome& home)
{
    const auto cues = storedCues(home);
    return cues ? int(cues->size()) : 0;
}

bool leave(PrivateDesktop& desktop, const QString& text)
{
    return desktop
               .runPinwell({QStringLiteral("pinwell://leave?text=") +
                            QString::fromUtf8(QUrl::toPercentEncoding(text))})
               .end == ProcessEnd::exited(0);
}

} // namespace

TEST(IgnoredApplicationJourney, anIgnoredChromiumNeitherPeeksNorTakesNotes)
{
    if (!pinwell::test::ChromiumBrowser::isInstalled())
        GTEST_SKIP() << "chromium is not installed";
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    ServiceProcess& pinwell = desktop.launchPinwell();
    const auto icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); });
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(icon && application) << pinwell.logTail();

    // A cue left while Chromium is in front.
    pinwell::test::PageServer page(QStringLiteral("Reading List"));
    ServiceProcess& chromium = desktop.startChromium(page.address());
    ASSERT_TRUE(waitUntil(
        [&] { return desktop.x().title(desktop.activeWindow()) == "Reading List - Chromium"; },
        60s))
        << chromium.logTail();
    const quint32 browser = desktop.activeWindow();
    ASSERT_TRUE(leave(desktop, QStringLiteral("Finish the article")));
    ASSERT_TRUE(waitUntil([&] { return cueCount(desktop.home()) == 1; })) << pinwell.logTail();
    const quint32 terminal =
        desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes");
    std::this_thread::sleep_for(patient(2s)); // the person works elsewhere for a while
    ASSERT_TRUE(desktop.activateWindow(browser));
    ASSERT_TRUE(waitShowing(*application, {}, "Pinwell is ready"))
        << "before it is ignored, the cue peeks on the return\n"
        << pinwell.logTail();
    ASSERT_TRUE(desktop.activateWindow(terminal));

    // Settings, Privacy, Add App…: Chromium is chosen from the installed applications.
    const auto item = openTrayMenuAt(desktop, pinwell.pid(), *application, "Settings…");
    ASSERT_TRUE(item && item->press());
    const auto window = application->waitForWindow("Pinwell Settings");
    ASSERT_TRUE(window) << pinwell.logTail();
    const auto privacy = window->waitFor("push button", "Privacy settings");
    ASSERT_TRUE(privacy && privacy->press());
    const auto add = waitShowing(*window, "push button", "Add App…");
    ASSERT_TRUE(add && add->press());
    const auto chooser = application->waitForWindow("Choose an app Pinwell should ignore");
    ASSERT_TRUE(chooser) << pinwell.logTail();
    const auto search = chooser->waitFor("text", "Search applications");
    ASSERT_TRUE(search && search->grabFocus());
    desktop.input().type("Chromium");
    const auto ignore = chooser->waitFor("push button", "Ignore");
    ASSERT_TRUE(ignore);
    ASSERT_TRUE(waitUntil([&] { return ignore->has(AtspiState::enabled); }))
        << "the one application found is not chosen";
    ASSERT_TRUE(ignore->press());
    ASSERT_TRUE(waitUntil([&] {
        const auto stored = pinwell::platform::UserDefaults::openFile(desktop.home().settingsFile())
                                ->dataValue("preferences.ignoredApplications");
        return stored && stored->contains("org.chromium.Chromium");
    })) << pinwell.logTail();
    const auto listed = waitShowing(*window, "label", "org.chromium.Chromium");
    EXPECT_TRUE(listed) << "the page lists the ignored application";
    // The person scrolls down to the list to see it there.
    const QRect frame = window->screenExtents().value_or(QRect());
    for (int turn = 0; listed && turn < 30; ++turn) {
        const std::optional<QRect> row = listed->screenExtents();
        if (!row || row->center().y() < frame.center().y())
            break;
        desktop.input().scroll(frame.center(), -1);
    }
    keepScreenshot(desktop.capture(window->screenExtents().value_or(QRect())),
                   "settings-privacy.png");

    // Back in Chromium: no peek, and a note sent there is not saved; its sender is told so.
    ASSERT_TRUE(desktop.activateWindow(terminal));
    std::this_thread::sleep_for(patient(2s));
    ASSERT_TRUE(desktop.activateWindow(browser));
    EXPECT_FALSE(waitShowing(*application, {}, "Pinwell is ready", 3s))
        << "the cue peeked while Chromium is ignored";
    const ProgramRun refused = desktop.runPinwell({"pinwell://leave?text=Not%20here"});
    EXPECT_EQ(refused.end, ProcessEnd::exited(1));
    EXPECT_TRUE(refused.output.contains(
        "pinwell: Note not saved: Pinwell ignores the app in front. Notes are not left there."))
        << refused.output;
    EXPECT_TRUE(waitUntil([&] {
        for (const ShownNotification& shown : desktop.notifications().shownSoFar())
            if (shown.body.contains("ignores the app in front") ||
                shown.summary.contains("ignores the app in front"))
                return true;
        return false;
    })) << "the person is told the note was not saved";
    EXPECT_EQ(cueCount(desktop.home()), 1);
}
