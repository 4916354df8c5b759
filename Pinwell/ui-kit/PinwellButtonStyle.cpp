#include "Pinwell/ui-kit/PinwellButtonStyle.h"

#include "Pinwell/ui-kit/PinwellPalette.h"

namespace pinwell {

QColor PinwellPrimaryButtonStyle::fill(const ButtonState& state) const
{
    return state.pressed ? PinwellPalette::grey(0.82) : PinwellPalette::grey(1.0);
}

QColor PinwellPrimaryButtonStyle::labelColor() const
{
    return PinwellPalette::black();
}

QColor PinwellSecondaryButtonStyle::fill(const ButtonState& state) const
{
    if (state.pressed)
        return PinwellPalette::controlFillPressed();
    if (usesHoverFill && state.hovering && state.enabled)
        return PinwellPalette::controlFillHover();
    return PinwellPalette::controlFill();
}

QColor PinwellSecondaryButtonStyle::labelColor() const
{
    return QColor(Qt::white);
}

} // namespace pinwell
