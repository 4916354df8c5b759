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

// Closes `window` as a person does: brought to the front, then the window manager's Alt+F4.
inline bool closeWindow(Day& day, const AtspiNode& window)
{
    const std::optional<QRect> frame = window.screenExtents();
    if (!frame)
        return false;
    for (const PillWindow& candidate : windowsOfProcess(day.desktop.x(), day.pinwell->pid()))
        if (candidate.frame.contains(frame->center()) && candidate.frame.width() > 600)
            day.desktop.activateWindow(candidate.window);
    return day.desktop.input().pressChord("Alt+F4") &&
           waitUntil([&] { return !window.has(AtspiState::showing); });
}

// The shortcut that a shortcut row or recorder shows.
inline QString shownShortcut(const AtspiNode& node)
{
    return node.description();
}

} // namespace pinwell::e2e::day
