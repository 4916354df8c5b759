#include "Pinwell/ui-kit/HugeiconView.h"

#include "Pinwell/ui-kit/ControlAccessibility.h"

#include <QPainter>
#include <cmath>

namespace pinwell {

HugeiconView::HugeiconView(Hugeicon icon, HugeiconSize size, std::optional<qreal> pointSize,
                           QWidget* parent)
    : QWidget(parent), m_icon(icon), m_size(size), m_pointSize(pointSize)
{
    installControlAccessibility();
    const int length = int(std::ceil(side()));
    setFixedSize(length, length);
}

void HugeiconView::setIcon(Hugeicon icon)
{
    if (m_icon == icon)
        return;
    m_icon = icon;
    update();
}

qreal HugeiconView::side() const
{
    return m_pointSize.value_or(sidePoints(m_size));
}

void HugeiconView::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QColor HugeiconView::color() const
{
    return m_color.isValid() ? m_color : palette().color(QPalette::WindowText);
}

QSize HugeiconView::sizeHint() const
{
    const int length = int(std::ceil(side()));
    return {length, length};
}

void HugeiconView::paintEvent(QPaintEvent*)
{
    const std::optional<TemplateImage> glyph = image(m_icon);
    if (!glyph)
        return;
    QPainter painter(this);
    const qreal length = side();
    const QRectF square((width() - length) / 2, (height() - length) / 2, length, length);
    glyph->paint(painter, square, color());
}

} // namespace pinwell
