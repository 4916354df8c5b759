/*
 * Turns the window system's screens into display records and picks among them. Screens first get a
 * number and their built-in and primary flags, then become displays, and those lists feed the
 * choice of which displays carry a pill, which one is active and which sizes apply. The functions
 * hold no state. Choices that need a fallback sort by id, so the result does not depend on the
 * order in which screens are reported.
 */
#include "Pinwell/notch/NotchDisplay.h"

#include "Pinwell/notch/NotchGeometryService.h"

#include <algorithm>

namespace pinwell {

namespace {

std::vector<NotchDisplay> sortedByID(std::vector<NotchDisplay> displays)
{
    std::stable_sort(displays.begin(), displays.end(),
                     [](const NotchDisplay& a, const NotchDisplay& b) { return a.id < b.id; });
    return displays;
}

// The first display marked main, else the first of the list. The caller passes the list already
// sorted, which makes that fallback predictable.
std::vector<NotchDisplay> mainTarget(const std::vector<NotchDisplay>& sorted)
{
    if (sorted.empty())
        return {};
    auto main =
        std::find_if(sorted.begin(), sorted.end(), [](const NotchDisplay& d) { return d.isMain; });
    return {main != sorted.end() ? *main : sorted.front()};
}

} // namespace

// Matches the start of the name in either letter case: "edp-1" is a panel, while "DP-1" and
// "HDMI-1" are not.
bool isPanelOutput(const QString& name)
{
    for (const char* prefix : {"eDP", "LVDS", "DSI"})
        if (name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    return false;
}

std::vector<NotchScreen> notchScreens(const eavesly::ScreenList& list,
                                      const QMap<QString, quint32>& outputs)
{
    std::vector<NotchScreen> screens;
    for (std::size_t i = 0; i < list.screens.size(); ++i) {
        const eavesly::Screen& s = list.screens[i];
        NotchScreen screen{s, std::nullopt, isPanelOutput(s.localizedName),
                           list.main && list.main->localizedName == s.localizedName};
        // Three outcomes: a listed name takes its output id, a name absent from a filled map stays
        // without a number, and with an empty map the first screen becomes 1, the second 2.
        if (outputs.contains(s.localizedName))
            screen.number = outputs.value(s.localizedName);
        else if (outputs.isEmpty())
            screen.number = quint32(i + 1);
        screens.push_back(screen);
    }
    // A panel without a number does not count here, because such a screen never becomes a display.
    const bool hasPanel = std::any_of(screens.begin(), screens.end(),
                                      [](const NotchScreen& s) { return s.number && s.isBuiltIn; });
    // Overwrites the flag on every screen. With "DP-1" as primary and "HDMI-1" beside it, "DP-1"
    // becomes built in and "HDMI-1" external.
    if (!hasPanel)
        for (NotchScreen& screen : screens)
            screen.isBuiltIn = screen.isPrimary;
    return screens;
}

std::vector<NotchDisplay> NotchDisplay::connectedDisplays(const std::vector<NotchScreen>& screens)
{
    std::optional<quint32> mainNumber;
    for (const NotchScreen& s : screens)
        if (s.isPrimary && s.number)
            mainNumber = s.number;

    std::vector<NotchDisplay> displays;
    for (const NotchScreen& s : screens) {
        if (!s.number)
            continue;
        // Without a numbered primary screen `mainNumber` is empty and equals no number, so no
        // display is marked main.
        displays.push_back({eavesly::notch_stableID(s.screen), NotchGeometryService::displayKey(s),
                            mainNumber == s.number, s.isBuiltIn, s.screen.frame,
                            s.screen.visibleFrame, s.screen.backingScaleFactor});
    }
    return displays;
}

std::vector<NotchDisplay> NotchDisplay::targets(const std::vector<NotchDisplay>& displays,
                                                NotchDisplayMode mode)
{
    std::vector<NotchDisplay> sorted = sortedByID(displays);
    switch (mode) {
    case NotchDisplayMode::main:
        return mainTarget(sorted);
    case NotchDisplayMode::external: {
        std::vector<NotchDisplay> external;
        std::copy_if(sorted.begin(), sorted.end(), std::back_inserter(external),
                     [](const NotchDisplay& d) { return !d.isBuiltIn; });
        // A pill has to go somewhere: with only built-in displays connected, the external mode
        // falls back to the main one.
        return external.empty() ? mainTarget(sorted) : external;
    }
    case NotchDisplayMode::all:
        return sorted;
    }
    return sorted;
}

// Matches on `contextID` but returns `id`; the two are different strings and must not be swapped.
// A key of a display no longer connected falls through to the main one.
std::optional<QString> NotchDisplay::preferredID(const std::optional<QString>& displayKey,
                                                 const std::vector<NotchDisplay>& displays)
{
    if (displays.empty())
        return std::nullopt;
    if (displayKey) {
        for (const NotchDisplay& d : displays)
            if (d.contextID == *displayKey)
                return d.id;
    }
    for (const NotchDisplay& d : displays)
        if (d.isMain)
            return d.id;
    // The list was found not empty above, so `front()` is valid.
    return sortedByID(displays).front().id;
}

bool NotchDisplay::usesMainDisplaySizing(const std::vector<NotchDisplay>& displays,
                                         const QString& id)
{
    auto display = std::find_if(displays.begin(), displays.end(),
                                [&](const NotchDisplay& d) { return d.id == id; });
    // The order of the test matters: `display` may be read only when the search found one.
    return display == displays.end() || display->isBuiltIn;
}

} // namespace pinwell
