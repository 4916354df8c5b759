#pragma once

#include "Pinwell/ui-kit/TemplateImage.h"

#include <QColor>
#include <QRectF>
#include <optional>

class QPainter;

namespace pinwell {

// The mark before a checklist step, in a 14-point square: a 3-point dot in the detail grey for an
// open step, the confirmed glyph for a complete one. The glyph is decoded once, when the mark is
// made.
class ChecklistItemMark {
public:
    static constexpr qreal side = 14;
    static constexpr qreal dotDiameter = 3;

    ChecklistItemMark();

    // Draws the mark centred in `square`; the confirmed glyph in `color`.
    void paint(QPainter& painter, const QRectF& square, bool complete, const QColor& color) const;

private:
    std::optional<TemplateImage> m_confirmed;
};

} // namespace pinwell
