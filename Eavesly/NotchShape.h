#pragma once

#include <QPainterPath>
#include <QRectF>
#include <optional>
#include <utility>

namespace eavesly {

// The outline around a camera housing, in view coordinates (origin top-left, y downward): a
// straight top edge along the display's top, two small outward ears where the sides meet it,
// straight sides and rounded bottom corners.
struct NotchShape {
    double topCornerRadius = 0;
    double bottomCornerRadius = 0;

    struct Radii {
        double top = 0;
        double bottom = 0;
        bool operator==(const Radii&) const = default;
    };

    static NotchShape pill(double height, double topCornerRadius);
    static NotchShape panel(double topCornerRadius, double bottomCornerRadius);

    // The radii as drawn in `rect`: never larger than the rectangle allows, never negative.
    Radii clampedRadii(const QRectF& rect) const;
    QPainterPath path(const QRectF& rect) const;

    std::pair<double, double> animatableData() const
    {
        return {topCornerRadius, bottomCornerRadius};
    }
    void setAnimatableData(std::pair<double, double> data)
    {
        topCornerRadius = data.first;
        bottomCornerRadius = data.second;
    }

    bool operator==(const NotchShape&) const = default;
};

// The flat-topped variant: no ears, bottom corners of `cornerRadius` (half the height when none).
struct NotchPillShape {
    std::optional<double> cornerRadius;

    QPainterPath path(const QRectF& rect) const;

    double animatableData() const { return cornerRadius.value_or(0); }
    void setAnimatableData(double value) { cornerRadius = value; }

    bool operator==(const NotchPillShape&) const = default;
};

// The outline the container draws for a placement: the notch outline hanging from the top, the
// same turned upside down on the bottom edge, or a rounded rectangle when detached from both.
struct PlacementSurfaceShape {
    double top = 0;
    double bottom = 0;
    bool detached = false;
    bool bottomAttached = false;

    QPainterPath path(const QRectF& rect) const;

    std::pair<double, double> animatableData() const { return {top, bottom}; }
    void setAnimatableData(std::pair<double, double> data)
    {
        top = data.first;
        bottom = data.second;
    }

    bool operator==(const PlacementSurfaceShape&) const = default;
};

} // namespace eavesly
