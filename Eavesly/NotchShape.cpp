#include "NotchShape.h"

#include <QTransform>
#include <algorithm>
#include <array>

namespace eavesly {

namespace {

// One corner as three cubic pieces, in units of the radius, measured from the corner: the first
// coordinate back along the edge that arrives, the second along the edge that leaves. A continuous
// corner starts about one and a half radii before the corner and bends gradually, so its curvature
// grows from zero instead of jumping to that of a circle.
using CornerProfile = std::array<QPointF, 10>;

constexpr CornerProfile continuousCorner = {{
    {1.52866483, 0},
    {1.08849323, 0},
    {0.86840689, 0},
    {0.63149399, 0.07491100},
    {0.37282392, 0.16905899},
    {0.16905899, 0.37282392},
    {0.07491100, 0.63149399},
    {0, 0.86840689},
    {0, 1.08849323},
    {0, 1.52866483},
}};

// A quarter circle in the same form, its two straight pieces of no length.
constexpr double kappa = 0.5522847498;
constexpr CornerProfile circularCorner = {{
    {1, 0},
    {1, 0},
    {1, 0},
    {1, 0},
    {1 - kappa, 0},
    {0, 1 - kappa},
    {0, 1},
    {0, 1},
    {0, 1},
    {0, 1},
}};

// A rounded rectangle with continuous corners of radius `radius`. Where the sides are too short
// for the gradual part (a capsule), the corners turn towards circular ones.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius)
{
    const double limit = std::min(rect.width(), rect.height()) / 2;
    const double r = std::max(0.0, std::min(radius, limit));
    const double reach = continuousCorner[0].x() - 1;
    const double smooth = r > 0 ? std::clamp((limit / r - 1) / reach, 0.0, 1.0) : 0.0;
    struct Corner {
        QPointF at, arriving, leaving;
    };
    const Corner corners[] = {
        {rect.topRight(), {1, 0}, {0, 1}},
        {rect.bottomRight(), {0, 1}, {-1, 0}},
        {rect.bottomLeft(), {-1, 0}, {0, -1}},
        {rect.topLeft(), {0, -1}, {1, 0}},
    };
    QPainterPath path;
    for (const Corner& c : corners) {
        const auto point = [&](std::size_t i) {
            const QPointF p =
                circularCorner[i] + smooth * (continuousCorner[i] - circularCorner[i]);
            return c.at - r * p.x() * c.arriving + r * p.y() * c.leaving;
        };
        if (path.isEmpty())
            path.moveTo(point(0));
        else
            path.lineTo(point(0));
        for (std::size_t i = 1; i < 10; i += 3)
            path.cubicTo(point(i), point(i + 1), point(i + 2));
    }
    path.closeSubpath();
    return path;
}

} // namespace

NotchShape NotchShape::pill(double height, double topCornerRadius)
{
    return {topCornerRadius, height * 0.5};
}

NotchShape NotchShape::panel(double topCornerRadius, double bottomCornerRadius)
{
    return {topCornerRadius, bottomCornerRadius};
}

NotchShape::Radii NotchShape::clampedRadii(const QRectF& rect) const
{
    const double w = rect.width();
    const double h = rect.height();
    double t = std::min(w * 0.25, topCornerRadius);
    t = std::max(std::min(t, h * 0.25), 0.0);
    double b = std::min((w - 2 * t) * 0.5, bottomCornerRadius);
    b = std::max(std::min(b, h - t), 0.0);
    return {t, b};
}

QPainterPath NotchShape::path(const QRectF& rect) const
{
    const auto [t, b] = clampedRadii(rect);
    const double minX = rect.left();
    const double maxX = rect.right();
    const double minY = rect.top();
    const double maxY = rect.bottom();
    QPainterPath path;
    path.moveTo(minX, minY);
    path.quadTo(minX + t, minY, minX + t, minY + t);
    path.lineTo(minX + t, maxY - b);
    path.quadTo(minX + t, maxY, minX + t + b, maxY);
    path.lineTo(maxX - t - b, maxY);
    path.quadTo(maxX - t, maxY, maxX - t, maxY - b);
    path.lineTo(maxX - t, minY + t);
    path.quadTo(maxX - t, minY, maxX, minY);
    path.closeSubpath();
    return path;
}

QPainterPath NotchPillShape::path(const QRectF& rect) const
{
    return NotchShape{0, cornerRadius.value_or(rect.height() * 0.5)}.path(rect);
}

QPainterPath PlacementSurfaceShape::path(const QRectF& rect) const
{
    if (detached)
        return continuousRoundedRect(rect, bottom);
    QPainterPath path = NotchShape{top, bottom}.path(rect);
    if (bottomAttached) {
        const QTransform flip(1, 0, 0, -1, 0, rect.top() + rect.bottom());
        path = flip.map(path);
    }
    return path;
}

} // namespace eavesly
