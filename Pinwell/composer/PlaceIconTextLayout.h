#pragma once

#include "Pinwell/composer/PlaceIconText.h"

#include <QFont>
#include <QRectF>
#include <memory>

class QPainter;
class QTextLayout;

namespace pinwell {

// A place-icon label laid out once for a width and drawn as often as needed: on one line or
// broken between words onto a few, the icon sitting with the name that follows it; what does not
// fit is cut at the end of the last line.
class PlaceIconTextLayout {
public:
    PlaceIconTextLayout(const PlaceIconText& label, const QFont& font, qreal width, int maxLines,
                        Qt::LayoutDirection direction);
    ~PlaceIconTextLayout();
    PlaceIconTextLayout(PlaceIconTextLayout&&) noexcept;
    PlaceIconTextLayout& operator=(PlaceIconTextLayout&&) noexcept;

    // The room the laid-out lines take; the widest line sets the width.
    QSizeF size() const { return m_size; }

    // Draws the lines in `bounds`, centred vertically, each aligned by `alignment` (leading,
    // centre or trailing, in the layout's direction).
    void paint(QPainter& painter, const QRectF& bounds, Qt::Alignment alignment) const;

private:
    // Lays out the first `kept` characters (an ellipsis after them when that is not all);
    // true when they fit.
    bool fitsKeeping(const QString& text, qsizetype kept, int iconAt, qreal width, int maxLines);
    void layOut(const QString& text, qreal width, int maxLines);

    std::unique_ptr<QTextLayout> m_layout;
    std::optional<QImage> m_icon;
    int m_iconAt = -1;
    Qt::LayoutDirection m_direction;
    QSizeF m_size;
};

} // namespace pinwell
