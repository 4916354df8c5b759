/*
 * Turns a picture into a black mask whose alpha carries the shape, then paints that mask into tray
 * icons of six sizes. The mask is made on the first call of trayGlyph and shared by every later
 * trayIcon call, while tint, halo and badge are drawn anew each time. Each size is drawn on its
 * own rather than scaled from one bitmap, because the halo and the badge text have pixel minimums
 * that matter at the small sizes.
 */
#include "Pinwell/app/tray/StatusItemIcon.h"

#include "Pinwell/ui-kit/CanonicalPeekImage.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace pinwell::status_item_icon {

namespace {

constexpr QRgb glyphTint = qRgb(0xF2, 0xF2, 0xF2);
constexpr QRgb haloTint = qRgba(0, 0, 0, 150);
constexpr QRgb badgeFill = qRgb(0xE5, 0x48, 0x3F);

// One soft round hole: alpha scaled down towards the centre, over an edge of width `d`.
void cutHole(QImage& bitmap, double cx, double cy, double r, double d)
{
    const int w = bitmap.width();
    const int h = bitmap.height();
    // Clamping to the bitmap lets a hole overlap an edge without writing outside it, but needs a
    // bitmap of at least one pixel each way.
    const int x0 = std::clamp(int(std::floor(cx - (r + d))), 0, w - 1);
    const int x1 = std::clamp(int(std::ceil(cx + (r + d))), 0, w - 1);
    const int y0 = std::clamp(int(std::floor(cy - (r + d))), 0, h - 1);
    const int y1 = std::clamp(int(std::ceil(cy + (r + d))), 0, h - 1);
    for (int y = y0; y <= y1; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = x0; x <= x1; ++x) {
            const double distance = std::hypot(x - cx, y - cy);
            // Nothing is kept up to r - d from the centre, half at r and everything from r + d.
            // With r = 6 and d = 1, a pixel 5 away turns transparent and one 7 away is unchanged.
            const double keep = std::clamp((d + distance - r) / (2 * d), 0.0, 1.0);
            line[x] = qRgba(0, 0, 0, int(std::lround(qAlpha(line[x]) * keep)));
        }
    }
}

QImage layered(const TemplateImage& glyph, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = side / 12.0;
    const QRectF box(inset, inset, side - 2 * inset, side - 2 * inset);
    // At side 48 the shift is 2 pixels within a margin of 4, so the shifted copies stay inside the
    // image; at 16 the minimum of 1 applies.
    const double halo = std::max(1.0, side / 24.0);
    for (const QPointF offset :
         {QPointF(-halo, 0), QPointF(halo, 0), QPointF(0, -halo), QPointF(0, halo)})
        glyph.paint(painter, box.translated(offset), QColor::fromRgba(haloTint));
    glyph.paint(painter, box, QColor(glyphTint));
    return image;
}

void drawBadge(QImage& image, const QString& count, QFont font)
{
    const int side = image.width();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    font.setBold(true);
    font.setPixelSize(std::max(7, int(side * 0.42)));
    painter.setFont(font);
    // "123" is shown as "12+", which keeps the badge narrow.
    const QString shown = count.size() > 2 ? count.left(2) + u'+' : count;
    const double height = side * 0.58;
    // Never narrower than it is high, so a short count sits in a circle.
    const double width =
        std::max(height, painter.fontMetrics().horizontalAdvance(shown) + side * 0.2);
    const QRectF badge(side - width, side - height, width, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(badgeFill));
    painter.drawRoundedRect(badge, height / 2, height / 2);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, shown);
}

} // namespace

QImage renderTrayGlyphBitmap(const QImage& picture)
{
    QImage bitmap = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A null picture stops here, since cutHole cannot clamp to an empty bitmap.
    if (bitmap.isNull())
        return bitmap;
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb p = line[x];
            // The weights add up to 10000, so opaque white gives 255; transparent pixels are
            // premultiplied to 0 and stay transparent.
            const int alpha = (2126 * qRed(p) + 7152 * qGreen(p) + 722 * qBlue(p)) / 10000;
            line[x] = qRgba(0, 0, 0, alpha);
        }
    }
    const double w = bitmap.width();
    const double h = bitmap.height();
    const double r = 0.06 * std::min(w, h);
    const double d = std::max(0.08 * r, 1.0);
    cutHole(bitmap, 0.385 * w, 0.535 * h, r, d);
    cutHole(bitmap, 0.605 * w, 0.535 * h, r, d);
    return bitmap;
}

const std::optional<TemplateImage>& trayGlyph()
{
    // A failed load is remembered too: nothing is tried again until the process restarts.
    static const std::optional<TemplateImage> glyph = []() -> std::optional<TemplateImage> {
        if (const auto picture = loadCanonicalPeekImage()) {
            const QImage bitmap = renderTrayGlyphBitmap(*picture);
            if (auto made = TemplateImage::fromImage(bitmap))
                return made;
        }
        if (auto drawing =
                TemplateImage::fromSvgFile(QStringLiteral(":/StatusItem/pinwell-status.svg")))
            return drawing;
        return TemplateImage::fromSvgFile(QStringLiteral(":/Symbols/note.svg"));
    }();
    return glyph;
}

QIcon trayIcon(const QString& count, const QFont& font)
{
    QIcon icon;
    const auto& glyph = trayGlyph();
    if (!glyph)
        return icon;
    for (int side : {16, 22, 24, 32, 48, 64}) {
        QImage image = layered(*glyph, side);
        if (!count.isEmpty())
            drawBadge(image, count, font);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace pinwell::status_item_icon
