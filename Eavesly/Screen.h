#pragma once

#include "Eavesly/Geometry.h"

#include <QString>
#include <optional>
#include <vector>

namespace eavesly {

// What the library reads from one display, in its screen space (see Geometry.h).
struct Screen {
    Rect frame;                                // the whole display
    Rect visibleFrame;                         // without panels and docks
    double safeAreaTop = 0;                    // height of a camera housing cut into the top
    std::optional<Rect> auxiliaryTopLeftArea;  // usable top strip left of the housing
    std::optional<Rect> auxiliaryTopRightArea; // usable top strip right of the housing
    double backingScaleFactor = 1;
    QString localizedName;
    // A hardware identity that survives reconnection and rearrangement, when the display
    // reports one (hyphenated UUID text).
    std::optional<QString> displayUUID;

    bool operator==(const Screen&) const = default;
};

// The displays in the window system's order, and the main one.
struct ScreenList {
    std::vector<Screen> screens;
    std::optional<Screen> main;
};

bool notch_hasPhysicalNotch(const Screen& screen);
double notch_statusBarHeight(const Screen& screen);
QString notch_stableID(const Screen& screen);
// The display with that identifier, else the first with a camera housing, else the main one,
// else the first one.
std::optional<Screen> notch_preferred(const ScreenList& list, const std::optional<QString>& id);

} // namespace eavesly
