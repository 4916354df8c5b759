#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace pinwell::controls {

// The corner radius of every rounded control.
constexpr qreal cornerRadius = 10;
// The height of buttons, menus and text inputs.
constexpr int controlHeight = 32;
// Opacity of a disabled button, toggle or menu.
constexpr qreal disabledOpacity = 0.42;

// A rounded rectangle with continuous corners: the curvature eases into the straight edges
// instead of starting abruptly as a circular arc does. A rectangle too small for such corners
// gets circular ones.
QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius);

// A capsule (corner radius half the shorter side).
QPainterPath capsule(const QRectF& rect);

// Does nothing for a fully transparent colour.
void fillPath(QPainter& painter, const QPainterPath& path, const QColor& color);
// Strokes of `width` that lie wholly inside the shape's edge, so a control's own bounds never
// clip them.
void strokeRoundedRect(QPainter& painter, const QRectF& rect, qreal radius, qreal width,
                       const QColor& color);
void strokeCapsule(QPainter& painter, const QRectF& rect, qreal width, const QColor& color);

// The ring drawn around a button with keyboard focus.
void drawFocusRing(QPainter& painter, const QRectF& rect, qreal radius);

} // namespace pinwell::controls
