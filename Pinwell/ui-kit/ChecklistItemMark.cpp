#include "Pinwell/ui-kit/ChecklistItemMark.h"

#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QPainter>

namespace pinwell {

ChecklistItemMark::ChecklistItemMark() : m_confirmed(image(Hugeicon::confirmed))
{
}

void ChecklistItemMark::paint(QPainter& painter, const QRectF& square, bool complete,
                              const QColor& color) const
{
    QRectF mark(0, 0, side, side);
    mark.moveCenter(square.center());
    if (complete) {
        if (m_confirmed)
            m_confirmed->paint(painter, mark, color);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The dot is always the detail grey; only the confirmed glyph takes the step's colour.
    painter.setBrush(PinwellPalette::grey(0.54));
    painter.drawEllipse(mark.center(), dotDiameter / 2, dotDiameter / 2);
    painter.restore();
}

} // namespace pinwell
