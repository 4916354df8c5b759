/*
 * Measures how bright an icon is and how much of its square it fills, puts dark and sparse ones on
 * a light plate, and paints the outcome. legibleIcon decides by what iconBrightness returns.
 * paintSiteIcon calls neither, so the icon has to go through legibleIcon before it is painted.
 */
#include "Pinwell/ui-kit/SiteIcon.h"

#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/TemplateImage.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace pinwell {

std::optional<IconBrightness> iconBrightness(const QImage& icon)
{
    constexpr int side = 24;
    if (icon.isNull())
        return std::nullopt;
    // This format stores bytes as red, green, blue, alpha on every platform, which the p[0] to
    // p[3] below depend on.
    QImage sample(side, side, QImage::Format_RGBA8888_Premultiplied);
    sample.fill(Qt::transparent);
    {
        QPainter painter(&sample);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, side, side), icon);
    }
    double sum = 0, total = 0;
    for (int y = 0; y < side; ++y) {
        const uchar* row = sample.constScanLine(y);
        for (int x = 0; x < side; ++x) {
            const uchar* p = row + x * 4;
            const double a = p[3] / 255.0;
            // Nearly clear pixels are left out of both sums: dividing by so small an alpha would
            // magnify rounding errors.
            if (a <= 0.05)
                continue;
            // Dividing by alpha undoes the premultiplication, and the strongest channel counts as
            // the brightness. A stored 64 at alpha 128 gives 0.251 / 0.502 = 0.5; the cap absorbs
            // rounding above 1.
            const double brightness =
                std::min(1.0, std::max({p[0] / 255.0 / a, p[1] / 255.0 / a, p[2] / 255.0 / a}));
            sum += a * brightness;
            total += a;
        }
    }
    if (total == 0)
        return std::nullopt;
    // Brightness is a mean weighted by alpha; coverage divides by all 576 pixels, so a half opaque
    // pixel counts as about half.
    return IconBrightness{std::min(sum / total, 1.0), total / (side * side)};
}

QImage legibleIcon(const QImage& icon)
{
    const auto measured = iconBrightness(icon);
    // Both limits must be undercut: a black icon with coverage 0.4 gets the plate, one with 0.9 is
    // its own background and stays. A null or wholly clear icon is returned as it came.
    if (!measured || measured->brightness >= 0.3 || measured->coverage >= 0.85)
        return icon;
    constexpr int side = 64;
    QImage plate(side, side, QImage::Format_ARGB32_Premultiplied);
    plate.fill(Qt::transparent);
    QPainter painter(&plate);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, side, side), 14, 14);
    const int grey = qRound(0.92 * 255);
    painter.fillPath(rounded, QColor(grey, grey, grey));
    // A margin of 9 on each side leaves 46 x 46 for the icon.
    painter.drawImage(QRectF(9, 9, side - 18, side - 18), icon);
    return plate;
}

void paintSiteIcon(QPainter& painter, const QRectF& square, const QImage& icon)
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (icon.isNull()) {
        if (const std::optional<TemplateImage> glyph = image(Hugeicon::link))
            glyph->paint(painter, square, PinwellPalette::grey600());
    } else {
        QPainterPath corners;
        corners.addRoundedRect(square, 3, 3);
        // Intersecting keeps any clip the caller has already set on the painter.
        painter.setClipPath(corners, Qt::IntersectClip);
        // Keeps the proportions: a 32 x 16 icon in a 16 x 16 square is drawn 16 x 8, with 4 free
        // above and below.
        const QSizeF fitted = QSizeF(icon.size()).scaled(square.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), fitted);
        target.moveCenter(square.center());
        painter.drawImage(target, icon);
    }
    painter.restore();
}

} // namespace pinwell
