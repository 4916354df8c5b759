#pragma once

#include "support/e2e/PrivateDesktop.h"

#include <optional>

// The desktop notifications a journey waits for.
namespace pinwell::e2e {

// The first notification shown so far whose summary is `summary` and whose body holds `body`.
inline std::optional<ShownNotification>
waitForNotice(const PrivateDesktop& desktop, const QString& summary, const QString& body = {})
{
    std::optional<ShownNotification> found;
    waitUntil([&] {
        for (const ShownNotification& shown : desktop.notifications().shownSoFar())
            if (shown.summary == summary && shown.body.contains(body))
                found = shown;
        return found.has_value();
    });
    return found;
}

} // namespace pinwell::e2e
