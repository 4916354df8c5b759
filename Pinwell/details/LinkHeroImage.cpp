/*
 * Paints a link's picture so that it fills a rounded rectangle, or a link glyph on a grey plate
 * while the image is null. Setting an image schedules the repaint.
 */
#include "Pinwell/details/LinkHeroImage.h"

#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QPainter>
#include <QPainterPath>

namespace pinwell {

LinkHeroImage::LinkHeroImage(QWidget* parent) : QWidget(parent)
{
}

void LinkHeroImage::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void LinkHeroImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(clip);
    if (!m_image.isNull()) {
        // Scaled to cover, not to fit: a 400 by 200 image in a 100 by 100 widget becomes 200 by
        // 100, and centring it lets the clip cut 50 from each side.
        const QSize filled = m_image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        QRect target(QPoint(), filled);
        target.moveCenter(rect().center());
        painter.drawImage(target, m_image);
        return;
    }
    painter.fillRect(rect(), PinwellPalette::grey071());
    if (const auto glyph = pinwell::image(Hugeicon::link)) {
        QRectF square(0, 0, 24, 24);
        square.moveCenter(QRectF(rect()).center());
        glyph->paint(painter, square, PinwellPalette::grey600());
    }
}

} // namespace pinwell
