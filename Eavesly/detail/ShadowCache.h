#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <functional>
#include <list>

class QPainter;

namespace eavesly::detail {

// Soft shadows of outlines: the outline's mask is blurred once, at a reduced resolution (a
// shadow has no fine detail), and kept for the frames that draw the same outline again.
class ShadowCache {
public:
    // An outline whose sides are straight between its corners, made at any size: its corners
    // reach no farther than `corners` from each side and stay the same whatever the size, so a
    // shadow of it at a small size, its straight middles stretched, is the shadow at full size.
    struct Stretchable {
        // The outline at `size` (painter coordinates), with the same top-left corner.
        std::function<QPainterPath(QSizeF size)> outline;
        QSizeF corners;
    };

    // Draws the shadow of `path` (painter coordinates) in `color`, blurred by `radius` (the
    // Gaussian's deviation is half of it) and moved down by `offsetY`. With `stretchable` the
    // blur runs on a small copy of the outline, so an outline that changes size on every frame
    // costs a small blur, not a blur of its whole area.
    void paint(QPainter& painter, const QPainterPath& path, const QColor& color, double radius,
               double offsetY, const Stretchable* stretchable = nullptr);
    void clear() { m_entries.clear(); }
    int count() const { return int(m_entries.size()); }

    // The blurred mask of `path`, for `radius`, coloured, and where its top-left corner lies
    // relative to the path's bounds and at what scale it was made.
    struct Shadow {
        QImage image;
        QPointF offset;
        double scale = 1;
    };
    static Shadow render(const QPainterPath& path, const QColor& color, double radius);
    // A shadow made at `ratio` pixels per unit (the device's pixel ratio), ready to be copied.
    static Shadow atResolution(const Shadow& shadow, double ratio);
    // The shadow at `ratio` made from a small copy of a stretchable outline.
    static Shadow renderStretched(const QPainterPath& path, const Stretchable& stretchable,
                                  const QColor& color, double radius, double ratio);

private:
    struct Entry {
        QByteArray key;
        Shadow shadow;
    };
    static QByteArray keyFor(const QPainterPath& path, const QColor& color, double radius);
    const Shadow& cached(const QPainterPath& path, const QColor& color, double radius,
                         const Stretchable* stretchable, double ratio);

    std::list<Entry> m_entries; // most recently used first
};

} // namespace eavesly::detail
