#include "Pinwell/composer/PlaceIconText.h"

#include "Pinwell/composer/PlaceIconImage.h"

#include <QFontMetricsF>
#include <QPainter>

namespace pinwell {
namespace {

constexpr qreal placeIconSide = 13;
constexpr qreal baselineOffset = -2;

} // namespace

QString PlaceIconText::plainText() const
{
    return before + after;
}

PlaceIconText placeIconText(const QString& text, const LeaveItThereTarget& target,
                            const PlaceIconMap& placeIcons,
                            ContextApplicationIconCache* applications)
{
    const QString name = targetName(target);
    const qsizetype found = name.isEmpty() ? -1 : text.lastIndexOf(name);
    if (found < 0)
        return {text, std::nullopt, {}};
    std::optional<QImage> icon = placeIconImage(target, placeIcons, applications);
    if (!icon)
        return {text, std::nullopt, {}};
    return {text.left(found), std::move(icon),
            QStringLiteral(" ") + name + text.mid(found + name.size())};
}

void paintPlaceIconText(QPainter& painter, const QRectF& bounds, const PlaceIconText& label,
                        Qt::LayoutDirection direction)
{
    const QFontMetricsF metrics(painter.font());
    const bool rtl = direction == Qt::RightToLeft;
    const int flags = int(Qt::AlignVCenter | Qt::AlignAbsolute | Qt::TextSingleLine |
                          (rtl ? Qt::AlignRight : Qt::AlignLeft));
    if (!label.icon) {
        painter.drawText(bounds, flags,
                         metrics.elidedText(label.before, Qt::ElideRight, bounds.width()));
        return;
    }
    // before, icon, after in reading order; cut at the end of the line.
    qreal room = bounds.width();
    const QString before = metrics.elidedText(label.before, Qt::ElideRight, room);
    const qreal beforeWidth = metrics.horizontalAdvance(before);
    room -= beforeWidth;
    const bool iconFits = before == label.before && room >= placeIconSide;
    const qreal afterWidth = iconFits ? room - placeIconSide : 0;
    const QString after =
        iconFits ? metrics.elidedText(label.after, Qt::ElideRight, afterWidth) : QString();
    const qreal baseline = bounds.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    const qreal iconTop = baseline - placeIconSide - baselineOffset;
    auto place = [&](qreal offset, qreal width) {
        return rtl ? QRectF(bounds.right() - offset - width, bounds.top(), width, bounds.height())
                   : QRectF(bounds.left() + offset, bounds.top(), width, bounds.height());
    };
    painter.drawText(place(0, beforeWidth + 1), flags, before);
    if (!iconFits)
        return;
    const QRectF iconRect = place(beforeWidth, placeIconSide);
    painter.drawImage(QRectF(iconRect.left(), iconTop, placeIconSide, placeIconSide), *label.icon);
    painter.drawText(place(beforeWidth + placeIconSide, afterWidth + 1), flags, after);
}

} // namespace pinwell
