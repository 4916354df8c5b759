#include "DesktopSpace.h"

#include <cmath>

namespace eavesly {

namespace {

// The main display's bottom edge in desktop coordinates: y = 0 of the library's space.
double baseline(const QRect& main)
{
    return double(main.y()) + main.height();
}

} // namespace

Rect DesktopSpace::fromDesktop(const QRectF& r) const
{
    return {r.x() - mainDisplay.x(), baseline(mainDisplay) - (r.y() + r.height()), r.width(),
            r.height()};
}

Point DesktopSpace::fromDesktop(const QPointF& p) const
{
    return {p.x() - mainDisplay.x(), baseline(mainDisplay) - p.y()};
}

QRectF DesktopSpace::toDesktop(const Rect& r) const
{
    return {r.x + mainDisplay.x(), baseline(mainDisplay) - r.maxY(), r.width, r.height};
}

QPointF DesktopSpace::toDesktop(const Point& p) const
{
    return {p.x + mainDisplay.x(), baseline(mainDisplay) - p.y};
}

QRect DesktopSpace::toDesktopPixels(const Rect& r) const
{
    const QRectF d = toDesktop(r);
    const auto x = std::lround(d.x());
    const auto y = std::lround(d.y());
    return QRect(int(x), int(y), int(std::lround(d.right()) - x), int(std::lround(d.bottom()) - y));
}

int DesktopSpace::screenNumberAt(const QRect& rect) const
{
    int best = 0;
    long long bestArea = -1;
    for (int n = 0; n < int(separateScreens.size()); ++n) {
        const QRect shared = separateScreens[std::size_t(n)].area.intersected(rect);
        const long long area = shared.isEmpty() ? 0 : (long long)shared.width() * shared.height();
        if (area > bestArea) {
            best = n;
            bestArea = area;
        }
    }
    return best;
}

QPoint DesktopSpace::offsetOf(int screenNumber) const
{
    if (screenNumber < 0 || screenNumber >= int(separateScreens.size()))
        return {};
    return separateScreens[std::size_t(screenNumber)].offset;
}

QRectF DesktopSpace::toView(const Rect& r, double boxHeight)
{
    return {r.x, boxHeight - r.maxY(), r.width, r.height};
}

Rect DesktopSpace::fromView(const QRectF& r, double boxHeight)
{
    return {r.x(), boxHeight - (r.y() + r.height()), r.width(), r.height()};
}

} // namespace eavesly
