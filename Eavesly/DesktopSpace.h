#pragma once

#include "Eavesly/Geometry.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>

namespace eavesly {

// The one conversion between the library's screen space (origin at the bottom-left of the main
// display, y upward) and the window system's (origin at the top-left of the virtual desktop,
// y downward), given the main display's geometry in the window system's coordinates.
struct DesktopSpace {
    QRect mainDisplay;

    Rect fromDesktop(const QRectF& rect) const;
    Point fromDesktop(const QPointF& point) const;
    QRectF toDesktop(const Rect& rect) const;
    QPointF toDesktop(const Point& point) const;
    // Whole pixels, as windows are placed.
    QRect toDesktopPixels(const Rect& rect) const;

    // A rectangle given in a box's own screen space (origin bottom-left) in that box's view
    // coordinates (origin top-left), and back.
    static QRectF toView(const Rect& rect, double boxHeight);
    static Rect fromView(const QRectF& rect, double boxHeight);

    bool operator==(const DesktopSpace&) const = default;
};

} // namespace eavesly
