#pragma once

#include "Eavesly/Geometry.h"
#include "Eavesly/Screen.h"

#include <optional>

namespace eavesly {

// Where a display's camera housing lies and how large the collapsed strip around it is.
struct NotchGeometry {
    std::optional<Rect> physicalNotchRect;
    Rect screenFrame;
    double collapsedHeight = simulatedNotchHeight;
    double notchWidth = simulatedNotchWidth;
    bool hasPhysicalNotch = false;

    static constexpr double cutoutBleed = 4;
    static constexpr double simulatedNotchWidth = 190;
    static constexpr double simulatedNotchHeight = 38;

    // The geometry used when there is no display: zero frame, 38 high, 190 wide, no housing.
    NotchGeometry() = default;
    // Measures a display.
    explicit NotchGeometry(const Screen& screen);
    NotchGeometry(Rect screenFrame, double collapsedHeight, double notchWidth,
                  bool hasPhysicalNotch);

    // The housing's height snapped up to the next device pixel, else the status-bar height.
    static double collapsedHeightFor(double safeAreaTop, double statusBarHeight,
                                     double auxiliaryHeight, double backingScale);
    static double notchWidthFor(double screenWidth, double auxiliaryLeftWidth,
                                double auxiliaryRightWidth);
    static std::optional<Rect> physicalNotchRectFor(Rect screen, const std::optional<Rect>& left,
                                                    const std::optional<Rect>& right,
                                                    double safeAreaTop);

    Rect notchRect() const;
    Rect collapsedHitRect(double reserve) const;
    // A rectangle of the given size centred horizontally on `on` and hanging from its top edge.
    static Rect centeredRect(Rect on, double width, double height);
    // Closed containment: points on every edge are inside.
    static bool contains(Rect rect, Point point);

    bool operator==(const NotchGeometry&) const = default;
};

} // namespace eavesly
