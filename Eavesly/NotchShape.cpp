#include "NotchShape.h"

#include <QTransform>
#include <algorithm>

namespace eavesly {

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
    if (detached) {
        const double r = std::max(0.0, std::min({bottom, rect.width() / 2, rect.height() / 2}));
        QPainterPath path;
        path.addRoundedRect(rect, r, r);
        return path;
    }
    QPainterPath path = NotchShape{top, bottom}.path(rect);
    if (bottomAttached) {
        const QTransform flip(1, 0, 0, -1, 0, rect.top() + rect.bottom());
        path = flip.map(path);
    }
    return path;
}

} // namespace eavesly
