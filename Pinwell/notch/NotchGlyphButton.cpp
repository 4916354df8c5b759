/*
 * Builds the pill's glyph button by setting up a plain icon button.
 */
#include "Pinwell/notch/NotchGlyphButton.h"

#include "Pinwell/composer/ComposerGlyphs.h"
#include "Pinwell/ui-kit/PinwellIconButton.h"

namespace pinwell {

PinwellIconButton* notchGlyphButton(const LanguageStore& language, Hugeicon icon, int frame,
                                    bool pointsAlongReading, QWidget* parent)
{
    auto* button = new PinwellIconButton(language, composerAwareImage(icon), parent);
    button->setLook(PinwellIconButton::Look::plain(
        {.glyphSide = sidePoints(HugeiconSize::navigation), .followsReading = pointsAlongReading}));
    // The fixed size keeps a layout from stretching the button, whose glyph stays smaller than the
    // frame.
    button->setFixedSize(frame, frame);
    // Clicking leaves keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace pinwell
