#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <vector>

class QPainter;
class QTransform;
class QWidget;

namespace eavesly::detail {

// Whether a painter's transform only moves by whole device pixels (no scale, no fraction).
bool movesByWholePixels(const QTransform& transform);

// A small rectangle of a widget whose content animates in place, repainted straight into its
// window's backing store and shown from there. What the views below the rectangle paint is
// copied from the window's own repaints (every change below repaints the rectangle through the
// whole window, and so is copied again), so a frame costs a copy of that background and the
// content, not a repaint of every view from the window down.
class WindowPatch {
public:
    explicit WindowPatch(QWidget& owner) : m_owner(owner) {}

    // The rectangle, in the owner's coordinates; a new one forgets what lay below the old.
    void setArea(const QRect& area);
    QRect area() const { return m_area; }

    // From the owner's paintEvent, before it draws: keeps what the views below painted in the
    // part of the area being repainted. A paint into the window's backing store that is not at
    // whole pixels (a scaled display) forgets it instead; a paint elsewhere (a grab, a graphics
    // effect's source) is left alone.
    void keepBackground(const QPainter& painter, const QRegion& region);
    void forget();
    // Whether the whole area's background is known, as the owner now lies in the window.
    bool isReady() const;

    // An image to place over the background at a whole-pixel position (owner coordinates), in
    // premultiplied ARGB.
    struct Piece {
        QPoint origin;
        const QImage* image = nullptr;
    };
    // The frame is composed off screen, the pieces blended over the background, the same way
    // for a repaint and for a frame, so both show the same pixels.

    // From the owner's paintEvent, after keepBackground: paints the composed frame over the
    // area; false, with nothing painted, when the background is not known yet.
    bool paintComposed(QPainter& painter, const std::vector<Piece>& pieces);
    // Copies the composed frame straight into the window's backing store and shows it. False,
    // with nothing painted, when the patch is not ready or the window cannot take it now; the
    // owner then repaints the usual way.
    bool paintToWindow(const std::vector<Piece>& pieces);

private:
    QPoint ownerOffset() const;
    bool paintsWindow(const QPainter& painter) const;
    const QImage& compose(const std::vector<Piece>& pieces);

    QWidget& m_owner;
    QRect m_area;
    QImage m_background;
    QImage m_frame;
    QPoint m_offset; // of the owner in its window when the background was kept
    QRegion m_known; // the part of the area whose background is kept
};

} // namespace eavesly::detail
