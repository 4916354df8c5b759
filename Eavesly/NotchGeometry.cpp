#include "NotchGeometry.h"

#include <algorithm>
#include <cmath>

namespace eavesly {

namespace {

double heightOf(const std::optional<Rect>& area)
{
    return area ? area->height : 0;
}

double widthOf(const std::optional<Rect>& area)
{
    return area ? area->width : 0;
}

} // namespace

NotchGeometry::NotchGeometry(const Screen& screen)
    : screenFrame(screen.frame), hasPhysicalNotch(notch_hasPhysicalNotch(screen))
{
    if (hasPhysicalNotch) {
        const double auxiliaryHeight =
            std::max(heightOf(screen.auxiliaryTopLeftArea), heightOf(screen.auxiliaryTopRightArea));
        collapsedHeight = collapsedHeightFor(screen.safeAreaTop, notch_statusBarHeight(screen),
                                             auxiliaryHeight, screen.backingScaleFactor);
        notchWidth = notchWidthFor(screen.frame.width, widthOf(screen.auxiliaryTopLeftArea),
                                   widthOf(screen.auxiliaryTopRightArea));
    } else {
        collapsedHeight = notch_statusBarHeight(screen);
        notchWidth = simulatedNotchWidth;
    }
    physicalNotchRect = physicalNotchRectFor(screen.frame, screen.auxiliaryTopLeftArea,
                                             screen.auxiliaryTopRightArea, screen.safeAreaTop);
}

NotchGeometry::NotchGeometry(Rect frame, double height, double width, bool notched)
    : screenFrame(frame), collapsedHeight(height), notchWidth(width), hasPhysicalNotch(notched)
{
}

double NotchGeometry::collapsedHeightFor(double safeAreaTop, double statusBarHeight,
                                         double auxiliaryHeight, double backingScale)
{
    const double scale = std::max(backingScale, 1.0);
    const double top = std::max(safeAreaTop, auxiliaryHeight);
    const double h = top > 0 ? top : statusBarHeight;
    return std::ceil(h * scale) / scale;
}

double NotchGeometry::notchWidthFor(double screenWidth, double auxiliaryLeftWidth,
                                    double auxiliaryRightWidth)
{
    return std::max(0.0, screenWidth - auxiliaryLeftWidth - auxiliaryRightWidth + cutoutBleed);
}

std::optional<Rect> NotchGeometry::physicalNotchRectFor(Rect screen,
                                                        const std::optional<Rect>& left,
                                                        const std::optional<Rect>& right,
                                                        double safeAreaTop)
{
    if (!left || !right)
        return std::nullopt;
    if (!(left->width > 0) || !(right->width > 0) || !(right->minX() > left->maxX()))
        return std::nullopt;
    const double h = safeAreaTop > 0 ? safeAreaTop : std::max(left->height, right->height);
    if (!(h > 0) || !(h < screen.height))
        return std::nullopt;
    const Rect candidate(left->maxX(), screen.maxY() - h, right->minX() - left->maxX(), h);
    if (!screen.containsRect(candidate))
        return std::nullopt;
    return candidate;
}

Rect NotchGeometry::notchRect() const
{
    return {screenFrame.midX() - notchWidth / 2, screenFrame.maxY() - collapsedHeight, notchWidth,
            collapsedHeight};
}

Rect NotchGeometry::collapsedHitRect(double reserve) const
{
    const double width = notchWidth + 2 * reserve;
    return {notchRect().midX() - width / 2, screenFrame.maxY() - collapsedHeight, width,
            collapsedHeight};
}

Rect NotchGeometry::centeredRect(Rect on, double width, double height)
{
    return {on.midX() - width / 2, on.maxY() - height, width, height};
}

bool NotchGeometry::contains(Rect rect, Point point)
{
    return rect.minX() <= point.x && point.x <= rect.maxX() && rect.minY() <= point.y &&
           point.y <= rect.maxY();
}

} // namespace eavesly
