#include "Pinwell/ui-kit/ControlPainting.h"

#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QPainter>
#include <algorithm>

namespace pinwell::controls {

namespace {

// How far along each edge a continuous corner of radius 1 reaches, and the control points of its
// three cubic segments (measured from the corner, along and across the edge).
constexpr qreal reach = 1.52866483;

void addCorner(QPainterPath& path, const QPointF& corner, const QPointF& along,
               const QPointF& across, qreal r)
{
    // `along` points from the corner back along the edge the path arrives on, `across` along the
    // edge it leaves on; both unit vectors.
    auto at = [&](qreal a, qreal b) { return corner + along * (a * r) + across * (b * r); };
    path.lineTo(at(reach, 0));
    path.cubicTo(at(1.08849323, 0), at(0.86840689, 0), at(0.63149399, 0.07491100));
    path.cubicTo(at(0.37282392, 0.16905899), at(0.16905899, 0.37282392),
                 at(0.07491100, 0.63149399));
    path.cubicTo(at(0, 0.86840689), at(0, 1.08849323), at(0, reach));
}

} // namespace

QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    const qreal shorter = std::min(rect.width(), rect.height());
    if (radius <= 0 || shorter <= 0) {
        path.addRect(rect);
        return path;
    }
    if (radius * reach > shorter / 2) {
        const qreal r = std::min(radius, shorter / 2);
        path.addRoundedRect(rect, r, r);
        return path;
    }
    const qreal r = radius;
    path.moveTo(rect.left() + reach * r, rect.top());
    addCorner(path, rect.topRight(), {-1, 0}, {0, 1}, r);
    addCorner(path, rect.bottomRight(), {0, -1}, {-1, 0}, r);
    addCorner(path, rect.bottomLeft(), {1, 0}, {0, -1}, r);
    addCorner(path, rect.topLeft(), {0, 1}, {1, 0}, r);
    path.closeSubpath();
    return path;
}

QPainterPath capsule(const QRectF& rect)
{
    QPainterPath path;
    const qreal r = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, r, r);
    return path;
}

void fillPath(QPainter& painter, const QPainterPath& path, const QColor& color)
{
    if (color.alpha() == 0)
        return;
    painter.fillPath(path, color);
}

void strokeRoundedRect(QPainter& painter, const QRectF& rect, qreal radius, qreal width,
                       const QColor& color)
{
    if (color.alpha() == 0)
        return;
    const qreal inset = width / 2;
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    painter.strokePath(continuousRoundedRect(inner, std::max<qreal>(0, radius - inset)),
                       QPen(color, width));
}

void strokeCapsule(QPainter& painter, const QRectF& rect, qreal width, const QColor& color)
{
    if (color.alpha() == 0)
        return;
    const qreal inset = width / 2;
    painter.strokePath(capsule(rect.adjusted(inset, inset, -inset, -inset)), QPen(color, width));
}

void drawFocusRing(QPainter& painter, const QRectF& rect, qreal radius)
{
    strokeRoundedRect(painter, rect, radius, 1.5, PinwellPalette::grey500());
}

} // namespace pinwell::controls
