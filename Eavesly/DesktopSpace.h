#pragma once

#include "Eavesly/Geometry.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <vector>

namespace eavesly {

// A separate X screen (its own root window, whose coordinates start at 0, 0 like every other
// screen's) as it is laid out in the desktop: beside the screens before it.
struct SeparateScreen {
    QRect area;    // in the desktop's coordinates
    QPoint offset; // from the screen's own coordinates to the desktop's

    bool operator==(const SeparateScreen&) const = default;
};

// The one conversion between the library's screen space (origin at the bottom-left of the main
// display, y upward) and the window system's (origin at the top-left of the virtual desktop,
// y downward), given the main display's geometry in the window system's coordinates.
struct DesktopSpace {
    QRect mainDisplay;
    // Every X screen by number when there are several; none when there is one (the usual case,
    // its monitors share one root and its coordinates are the desktop's).
    std::vector<SeparateScreen> separateScreens;

    // The X screen that holds most of `rect` (desktop coordinates), and the offset from that
    // screen's own coordinates to the desktop's.
    int screenNumberAt(const QRect& rect) const;
    QPoint offsetOf(int screenNumber) const;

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
