// The settings window and getting started, as the day's person meets them.
#pragma once

#include "Day.h"
#include "e2e/GettingStartedSteps.h"
#include "e2e/SettingsWindowSteps.h"

namespace pinwell::e2e::day {

inline const QString gettingStartedTitle = QStringLiteral("Getting Started with Pinwell");
inline const QString settingsTitle = QStringLiteral("Pinwell Settings");

inline std::optional<AtspiNode> openSettings(Day& day, const QString& entry = "Settings…",
                                             const QString& title = settingsTitle)
{
    return openSettingsFromTray(day.desktop, *day.pinwell, *day.application, entry, title);
}

// Closes the window in front as a person does, with the window manager's Alt+F4.
inline bool closeFrontWindow(Day& day, const AtspiNode& window)
{
    return day.desktop.input().pressChord("Alt+F4") &&
           waitUntil([&] { return !window.has(AtspiState::showing); });
}

// The shortcut that a shortcut row or recorder shows.
inline QString shownShortcut(const AtspiNode& node)
{
    return node.description();
}

} // namespace pinwell::e2e::day
