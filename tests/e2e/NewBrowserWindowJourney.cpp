// A new window of the browser in front (Ctrl+N), in Chromium and in Firefox with webpage
// recognition on: a cue left in it the moment it is in front never goes to the page of the window
// before, and once its own page is there, cues go to that page.
#include "AppShellFixtures.h"
#include "support/desktop/ChromiumBrowser.h"
#include "support/desktop/FirefoxBrowser.h"
#include "support/desktop/PageServer.h"
#include "support/e2e/PrivateDesktop.h"

#include <QUrl>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

struct Browser {
    const char* name;
    bool firefox;
};

void PrintTo(const Browser& b, std::ostream* out)
{
    *out << b.name;
}

class NewBrowserWindow : public ::testing::TestWithParam<Browser> {};

// The page a cue left now is stored at: its address, or the empty text for a place without one.
std::optional<QString> pageOfCueLeftNow(PrivateDesktop& desktop, const QString& text)
{
    const QString url =
        QStringLiteral("pinwell://leave?text=") + QString::fromUtf8(QUrl::toPercentEncoding(text));
    if (desktop.runPinwell({url}).end != ProcessEnd::exited(0))
        return std::nullopt;
    std::optional<QJsonObject> cue;
    if (!waitUntil([&] { return (cue = storedCueHolding(desktop.home(), text)).has_value(); }))
        return std::nullopt;
    return cue->value("context").toObject().value("urlString").toString();
}

} // namespace

TEST_P(NewBrowserWindow, aCueLeftInANewWindowNeverGoesToThePageBefore)
{
    const Browser& b = GetParam();
    if (b.firefox ? !pinwell::test::FirefoxBrowser::isInstalled()
                  : !pinwell::test::ChromiumBrowser::isInstalled())
        GTEST_SKIP() << b.name << " is not installed (scripts/install-deps installs it)";
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start({.trayHost = false, .notifications = false}));
    writeFinishedOnboarding(desktop.home());
    pinwell::platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setBool("deepBrowserContextEnabled", true);
    ServiceProcess& pinwell = desktop.launchPinwell();
    pinwell::test::PageServer page(QStringLiteral("Reading List"));
    const QString address = b.firefox ? page.address("localhost", "/list.html") : page.address();
    ServiceProcess& browser =
        b.firefox ? desktop.startFirefox(address) : desktop.startChromium(address);
    ASSERT_TRUE(waitUntil(
        [&] { return desktop.x().title(desktop.activeWindow()).startsWith("Reading List"); }, 60s))
        << browser.logTail();
    const quint32 first = desktop.activeWindow();

    // The page is read: a cue left now is stored at it.
    int notes = 0;
    const auto leaveUntil = [&](const std::function<bool(const QString&)>& wanted) {
        for (int attempt = 0; attempt < 30; ++attempt) {
            const auto stored = pageOfCueLeftNow(desktop, QStringLiteral("Note %1").arg(++notes));
            if (stored && wanted(*stored))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(leaveUntil([&](const QString& stored) { return stored == address; }))
        << pinwell.logTail();

    // The composer the notes passed through has given the keyboard back to the browser.
    ASSERT_TRUE(waitUntil(
        [&] { return desktop.activeWindow() == first && desktop.x().holdsKeyboard(first); }));
    ASSERT_TRUE(desktop.input().pressChord("Ctrl+n"));
    ASSERT_TRUE(waitUntil(
        [&] {
            const quint32 front = desktop.activeWindow();
            return front != first && front != 0 &&
                   desktop.x().title(front).contains(b.firefox ? "Firefox" : "Chromium");
        },
        30s))
        << browser.logTail();
    const auto atOnce = pageOfCueLeftNow(desktop, QStringLiteral("At once in the new window"));
    ASSERT_TRUE(atOnce) << pinwell.logTail();
    EXPECT_NE(*atOnce, address) << "a cue left in the new window went to the page before";

    // The new window's own page (a new tab) is read, and no cue goes to the page before.
    QStringList stored;
    EXPECT_TRUE(leaveUntil([&](const QString& at) {
        stored << at;
        return !at.isEmpty() && at != address;
    })) << "the new window's page was never read: "
        << stored.join(", ");
    EXPECT_FALSE(stored.contains(address)) << stored.join(", ");
}

INSTANTIATE_TEST_SUITE_P(Browsers, NewBrowserWindow,
                         ::testing::Values(Browser{"chromium", false}, Browser{"firefox", true}),
                         [](const auto& info) { return std::string(info.param.name); });
