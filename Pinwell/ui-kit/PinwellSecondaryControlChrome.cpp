#include "Pinwell/ui-kit/PinwellSecondaryControlChrome.h"

#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QPainter>

namespace pinwell {

QColor PinwellSecondaryControlChrome::fill(bool hovering) const
{
    return usesHoverFill && hovering ? PinwellPalette::controlFillHover()
                                     : PinwellPalette::controlFill();
}

void PinwellSecondaryControlChrome::paint(QPainter& painter, const QRectF& bounds,
                                          bool hovering) const
{
    controls::fillPath(painter, controls::continuousRoundedRect(bounds, controls::cornerRadius),
                       fill(hovering));
}

} // namespace pinwell
