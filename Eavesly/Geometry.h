#pragma once

namespace eavesly {

// Points, sizes and rectangles of the library's screen space: the origin is the bottom-left
// corner of the main display and y grows upward, so a rectangle's maxY() is its top edge.
// Lengths are in device-independent pixels ("points").
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr Rect() = default;
    constexpr Rect(double x_, double y_, double width_, double height_)
        : x(x_), y(y_), width(width_), height(height_)
    {
    }
    constexpr Rect(Point origin, Size size) : Rect(origin.x, origin.y, size.width, size.height) {}

    constexpr double minX() const { return x; }
    constexpr double maxX() const { return x + width; }
    constexpr double midX() const { return x + width * 0.5; }
    constexpr double minY() const { return y; }
    constexpr double maxY() const { return y + height; }
    constexpr double midY() const { return y + height * 0.5; }
    constexpr Point origin() const { return {x, y}; }
    constexpr Size size() const { return {width, height}; }
    constexpr bool isEmpty() const { return !(width > 0) || !(height > 0); }
    constexpr Rect translated(double dx, double dy) const
    {
        return {x + dx, y + dy, width, height};
    }

    // Half-open containment: points on the maximum edges are outside.
    constexpr bool containsPoint(Point p) const
    {
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    // Whether `other` lies entirely inside this rectangle (edges may touch).
    constexpr bool containsRect(const Rect& other) const
    {
        return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() &&
               other.maxY() <= maxY();
    }

    bool operator==(const Rect&) const = default;
};

// Insets of content from the edges of its box; leading is the left edge.
struct EdgeInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;
    bool operator==(const EdgeInsets&) const = default;
};

enum class Alignment {
    topLeading,
    top,
    topTrailing,
    leading,
    center,
    trailing,
    bottomLeading,
    bottom,
    bottomTrailing
};

enum class VerticalAlignment { top, center, bottom };

} // namespace eavesly
