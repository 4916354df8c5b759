#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <list>

class QPainter;

namespace eavesly::detail {

// Soft shadows of outlines: the outline's mask is blurred once, at a reduced resolution (a
// shadow has no fine detail), and kept for the frames that draw the same outline again.
class ShadowCache {
public:
    // Draws the shadow of `path` (painter coordinates) in `color`, blurred by `radius` (the
    // Gaussian's deviation is half of it) and moved down by `offsetY`.
    void paint(QPainter& painter, const QPainterPath& path, const QColor& color, double radius,
               double offsetY);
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

private:
    struct Entry {
        QByteArray key;
        Shadow shadow;
    };
    static QByteArray keyFor(const QPainterPath& path, const QColor& color, double radius);

    std::list<Entry> m_entries; // most recently used first
};

} // namespace eavesly::detail
