#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace pinwell {

// The look of a secondary button for content that is not a button (the selection menu's face):
// controlFill, or controlFillHover while the pointer is over it when `usesHoverFill`; no pressed
// or disabled look of its own. Content is padded 12 pixels either side, 32 pixels high.
struct PinwellSecondaryControlChrome {
    static constexpr int horizontalPadding = 12;

    bool usesHoverFill = true;

    QColor fill(bool hovering) const;
    void paint(QPainter& painter, const QRectF& bounds, bool hovering) const;
};

} // namespace pinwell
