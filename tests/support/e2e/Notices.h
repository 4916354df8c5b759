#pragma once

#include "support/e2e/PrivateDesktop.h"

#include <optional>

// The desktop notifications a journey waits for.
namespace pinwell::e2e {

// A notification shown after the one numbered `after` whose summary is `summary` (any summary
// when empty) and whose body holds `body`.
inline std::optional<ShownNotification> waitForNotice(const PrivateDesktop& desktop,
                                                      const QString& summary,
                                                      const QString& body = {}, qint64 after = 0)
{
    std::optional<ShownNotification> found;
    waitUntil([&] {
        for (const ShownNotification& shown : desktop.notifications().shownSoFar())
            if (shown.id > after && (summary.isEmpty() || shown.summary == summary) &&
                shown.body.contains(body))
                found = shown;
        return found.has_value();
    });
    return found;
}

} // namespace pinwell::e2e
