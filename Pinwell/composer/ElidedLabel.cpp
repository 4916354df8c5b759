/*
 * Draws one line of text that is elided afresh from the full string at each paint, so a resize
 * needs no stored state.
 */
#include "Pinwell/composer/ElidedLabel.h"

#include "Pinwell/ui-kit/TextDirection.h"

#include <QPainter>

namespace pinwell {

ElidedLabel::ElidedLabel(QWidget* parent) : QWidget(parent)
{
    installControlAccessibility();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    // The size hint follows the text, so the layout must ask again.
    updateGeometry();
    update();
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(m_text, Qt::ElideRight, width());
}

QSize ElidedLabel::sizeHint() const
{
    // One pixel more than the measured advance, as slack against eliding at the hinted width.
    return {fontMetrics().horizontalAdvance(m_text) + 1, fontMetrics().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // A text narrower than "W…" asks only for its own width.
    return {std::min(sizeHint().width(), fontMetrics().horizontalAdvance(QStringLiteral("W…"))),
            fontMetrics().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    drawOwnDirectionText(painter, rect(), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine,
                         shownText(), layoutDirection());
}

} // namespace pinwell
