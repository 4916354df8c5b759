// A single-page site, as a mail client, a chat or a video site is, in Chromium and in Firefox
// with webpage recognition on: its views change the page's address without loading a page
// (history.pushState). A note left at one view wakes when the person comes back to that view,
// as it does when its address is loaded.
#include "AppShellFixtures.h"
#include "JourneyBrowsers.h"
#include "PinwellPills.h"
#include "ShownNodes.h"
#include "support/desktop/PageServer.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

#include <QUrl>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

const QString peekName = QStringLiteral("Pinwell is ready");
// The person reads the other view a while: long enough for a peek that was going to come to
// have come, and for the program to take them as away.
constexpr auto quietSpan = 3s;

class SinglePageSite : public ::testing::TestWithParam<JourneyBrowser> {};

// The stored cue holding `text`, once the program has stored it.
std::optional<QJsonObject> cueLeftNow(PrivateDesktop& desktop, const QString& text)
{
    const QString url =
        QStringLiteral("pinwell://leave?text=") + QString::fromUtf8(QUrl::toPercentEncoding(text));
    if (desktop.runPinwell({url}).end != ProcessEnd::exited(0))
        return std::nullopt;
    return waitFor<QJsonObject>([&] { return storedCueHolding(desktop.home(), text); });
}

} // namespace

TEST_P(SinglePageSite, aNoteLeftAtAViewWakesWhenTheSiteShowsThatViewAgain)
{
    const JourneyBrowser& b = GetParam();
    if (!b.isInstalled())
        GTEST_SKIP() << b.name << " is not installed (scripts/install-deps installs it)";
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start({.trayHost = false, .notifications = false}));
    paintDesktop(desktop.x());
    ServiceProcess& pinwell = launchReadingPages(desktop);
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application) << pinwell.logTail();

    // The site's "j" shows its second view and "k" its first, without loading a page.
    pinwell::test::PageServer site(QStringLiteral("Channel"), pinwell::test::singlePageSiteScript);
    const QString second = site.address(b.host(), QStringLiteral("/second.html"));
    const OpenedPage opened = b.open(desktop, second, QStringLiteral("Channel"));
    ASSERT_TRUE(opened.window) << opened.browser.logTail();
    const quint32 window = opened.window;

    // A note left at the second view, once the program has read it: it is kept at that page.
    std::optional<QJsonObject> cue;
    QStringList storedAt;
    ASSERT_TRUE(waitUntil(
        [&] {
            cue = cueLeftNow(desktop, QStringLiteral("Reply to Ana %1").arg(storedAt.size()));
            storedAt << (cue ? cue->value("context").toObject().value("urlString").toString()
                             : QStringLiteral("nothing"));
            return storedAt.last() == second;
        },
        60s))
        << "the note was stored at " << storedAt.join(", ") << "\n"
        << pinwell.logTail();
    EXPECT_EQ(cue->value("wakeScope").toString(), "page");
    ASSERT_TRUE(waitUntil([&] {
        return desktop.activeWindow() == window && desktop.x().holdsKeyboard(window);
    })) << "the browser never had the keyboard back";

    // The person goes to the first view: the note stays asleep there.
    ASSERT_TRUE(desktop.input().type("k"));
    EXPECT_FALSE(waitShowing(*application, {}, peekName, quietSpan))
        << "the note woke at the first view";

    // Back at the second view, without a load, the note wakes.
    ASSERT_TRUE(desktop.input().type("j"));
    const auto peek = waitShowing(*application, {}, peekName);
    ASSERT_TRUE(peek) << "the note never woke when the site showed its view again\n"
                      << pinwell.logTail();
    settledExtents(*peek);
    keepScreenshot([&] { return desktop.capture(); },
                   QStringLiteral("single-page-site-%1.png").arg(b.name));
}

INSTANTIATE_TEST_SUITE_P(Browsers, SinglePageSite, journeyBrowsers,
                         [](const auto& info) { return std::string(info.param.name); });
