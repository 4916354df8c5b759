/*
 * Builds the dashboard header's icon buttons with one shared look, so a colour or ring changed
 * here reaches each button made through this function.
 */
#include "Pinwell/dashboard/DashboardHeaderButton.h"

#include "Pinwell/ui-kit/PinwellIconButton.h"

namespace pinwell {

PinwellIconButton* dashboardHeaderButton(const LanguageStore& language,
                                         std::optional<TemplateImage> glyph, QWidget* parent,
                                         int side, qreal glyphSide)
{
    auto* button = new PinwellIconButton(language, std::move(glyph), parent);
    button->setLook({.glyphSide = glyphSide,
                     .tint = PinwellPalette::grey600(),
                     .hoverTint = PinwellPalette::grey600().lighter(125),
                     .plate = PinwellPalette::white(0.06),
                     .ring = PinwellPalette::clear(),
                     .focusRingWidth = 0.75,
                     .focusRingInset = 0.5});
    // The glyph's side is set apart from the button's: at the defaults a 14-pixel glyph sits in a
    // 32-pixel square, which a layout can't stretch.
    button->setFixedSize(side, side);
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace pinwell
