#pragma once

#include "AppShellFixtures.h"
#include "support/desktop/ChromiumBrowser.h"
#include "support/desktop/FirefoxBrowser.h"
#include "support/e2e/PrivateDesktop.h"

#include <ostream>

namespace pinwell::e2e {

using namespace std::chrono_literals;

// The program started for a person who has finished getting started and turned webpage
// recognition on.
inline ServiceProcess& launchReadingPages(PrivateDesktop& desktop)
{
    writeFinishedOnboarding(desktop.home());
    platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setBool("deepBrowserContextEnabled", true);
    return desktop.launchPinwell();
}

// A browser started on a page, and its window in front showing it (0 when it never came).
struct OpenedPage {
    ServiceProcess& browser;
    quint32 window;
};

// A browser the page journeys run in: Debian's Chromium or Firefox ESR.
struct JourneyBrowser {
    const char* name;
    bool firefox;

    bool isInstalled() const
    {
        return firefox ? test::FirefoxBrowser::isInstalled() : test::ChromiumBrowser::isInstalled();
    }
    // The host the local pages are served on as the browser is given them.
    QString host() const
    {
        return firefox ? QStringLiteral("localhost") : QStringLiteral("127.0.0.1");
    }
    ServiceProcess& start(PrivateDesktop& desktop, const QString& address) const
    {
        return firefox ? desktop.startFirefox(address) : desktop.startChromium(address);
    }
    // Starts the browser on `address` and waits for its window, titled `title`, in front (a
    // browser's first start is slow).
    OpenedPage open(PrivateDesktop& desktop, const QString& address, const QString& title) const
    {
        ServiceProcess& browser = start(desktop, address);
        const bool shown = waitUntil(
            [&] { return desktop.x().title(desktop.activeWindow()).startsWith(title); }, 60s);
        return {browser, shown ? desktop.activeWindow() : 0};
    }
};

inline void PrintTo(const JourneyBrowser& browser, std::ostream* out)
{
    *out << browser.name;
}

inline const auto journeyBrowsers =
    ::testing::Values(JourneyBrowser{"chromium", false}, JourneyBrowser{"firefox", true});

} // namespace pinwell::e2e
