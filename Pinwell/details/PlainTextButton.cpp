#include "Pinwell/details/PlainTextButton.h"

#include <QPainter>

namespace pinwell {

PlainTextButton::PlainTextButton(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

QSize PlainTextButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2, std::max(metrics.height(), 20)};
}

void PlainTextButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setOpacity(!isEnabled() ? 0.42 : isDown() ? 0.84 : 1.0);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    if (hasFocus() && focusPolicy() != Qt::NoFocus) {
        painter.setOpacity(0.5);
        painter.drawLine(rect().bottomLeft(), rect().bottomRight());
    }
}

} // namespace pinwell
