#pragma once

#include "ShownNodes.h"
#include "support/e2e/PrivateDesktop.h"

#include <optional>

namespace pinwell::e2e {

// Right-clicks the tray icon of the program `pid` and waits for the menu's `entry` to show. A
// click that comes while the desktop is busy (or while the icon is still being embedded) may open
// no menu; the person clicks again, waiting longer each time.
inline std::optional<AtspiNode> openTrayMenuAt(PrivateDesktop& desktop, qint64 pid,
                                               const AtspiNode& application, const QString& entry)
{
    using namespace std::chrono_literals;
    for (const auto wait : {3s, 5s, 10s}) {
        // Where the icon is asked each time: the panel may have moved it since.
        const auto icon = waitFor<QRect>([&] { return desktop.trayIcon(pid); });
        if (!icon)
            return std::nullopt;
        desktop.input().click(icon->center(), MouseButton::right);
        if (auto item = waitShowing(application, "menu item", entry, wait))
            return item;
        desktop.input().pressChord("Escape");
    }
    return std::nullopt;
}

} // namespace pinwell::e2e
