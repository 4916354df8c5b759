#include "Pinwell/ui-kit/PinwellInputChrome.h"

#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

namespace pinwell {

PinwellInputChrome::PinwellInputChrome(QWidget* content, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(controls::controlHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(horizontalPadding, 0, horizontalPadding, 0);
    row->setSpacing(0);
    setContent(content);
}

void PinwellInputChrome::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    delete m_content;
    m_content = content;
    if (content)
        layout()->addWidget(content);
    refreshOpacity();
}

void PinwellInputChrome::setFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    update();
}

QColor PinwellInputChrome::strokeColor() const
{
    if (isEnabled() && m_focused)
        return PinwellPalette::grey500();
    if (isEnabled() && m_hovering)
        return PinwellPalette::whiteAlpha16();
    return PinwellPalette::whiteAlpha10();
}

QSize PinwellInputChrome::sizeHint() const
{
    const int contentWidth = m_content ? m_content->sizeHint().width() : 0;
    return {contentWidth + 2 * horizontalPadding, controls::controlHeight};
}

QSize PinwellInputChrome::minimumSizeHint() const
{
    return {2 * horizontalPadding, controls::controlHeight};
}

void PinwellInputChrome::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : disabledOpacity);
    const QRectF bounds = rect();
    controls::fillPath(painter, controls::continuousRoundedRect(bounds, controls::cornerRadius),
                       PinwellPalette::grey085());
    controls::strokeRoundedRect(painter, bounds, controls::cornerRadius, 0.75, strokeColor());
}

void PinwellInputChrome::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QWidget::enterEvent(event);
}

void PinwellInputChrome::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QWidget::leaveEvent(event);
}

void PinwellInputChrome::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        refreshOpacity();
}

void PinwellInputChrome::refreshOpacity()
{
    // The frame is painted dimmed; its content dims through an effect.
    if (m_content) {
        if (isEnabled()) {
            m_content->setGraphicsEffect(nullptr);
        } else {
            auto* effect = new QGraphicsOpacityEffect(m_content);
            effect->setOpacity(disabledOpacity);
            m_content->setGraphicsEffect(effect);
        }
    }
    update();
}

} // namespace pinwell
