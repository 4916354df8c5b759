/*
 * Draws a button that consists of a single tinted glyph centred in a fixed square. The image is
 * fetched once in the constructor, and painting only adds opacity, mirroring and colour.
 */
#include "Pinwell/notch/GlyphButton.h"

#include "Pinwell/composer/ComposerGlyphs.h"
#include "Pinwell/ui-kit/ControlPainting.h"

#include <QPainter>

namespace pinwell {

std::optional<TemplateImage> composerAwareImage(Hugeicon icon)
{
    // Some glyphs come from the composer's table, which is filled on first use.
    installComposerGlyphs();
    return image(icon);
}

GlyphButton::GlyphButton(Hugeicon icon, int frame, bool pointsAlongReading, QWidget* parent)
    : QAbstractButton(parent), m_glyph(composerAwareImage(icon)), m_frame(frame),
      m_pointsAlongReading(pointsAlongReading)
{
    setFixedSize(frame, frame);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void GlyphButton::paintEvent(QPaintEvent*)
{
    // Without an image nothing is painted, yet the button keeps its size and still takes clicks.
    if (!m_glyph)
        return;
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1.0 : controls::disabledOpacity);
    if (m_pointsAlongReading && layoutDirection() == Qt::RightToLeft) {
        // Shift and flip together map x to width - x. In a 24 frame a 14 glyph spans 5 to 19 and
        // lands on the same span, so only its direction changes.
        painter.translate(width(), 0);
        painter.scale(-1, 1);
    }
    const qreal side = sidePoints(HugeiconSize::navigation);
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    m_glyph->paint(painter, square, QColor::fromRgbF(0.6, 0.6, 0.6));
}

} // namespace pinwell
