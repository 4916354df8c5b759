#pragma once

#include "support/desktop/ChromiumBrowser.h"
#include "support/desktop/FirefoxBrowser.h"
#include "support/e2e/PrivateDesktop.h"

#include <ostream>

namespace pinwell::e2e {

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
};

inline void PrintTo(const JourneyBrowser& browser, std::ostream* out)
{
    *out << browser.name;
}

inline const auto journeyBrowsers =
    ::testing::Values(JourneyBrowser{"chromium", false}, JourneyBrowser{"firefox", true});

} // namespace pinwell::e2e
