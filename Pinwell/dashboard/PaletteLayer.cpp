#include "Pinwell/dashboard/PaletteLayer.h"

#include <QMouseEvent>
#include <QPainter>

namespace pinwell {

PaletteLayer::PaletteLayer(std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_close(std::move(close))
{
    setObjectName(QStringLiteral("PaletteLayer"));
}

void PaletteLayer::setPanel(QWidget* panel)
{
    m_panel = panel;
    panel->setParent(this);
    fitToParent();
}

void PaletteLayer::fitToParent()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    if (m_panel) {
        m_panel->adjustSize();
        m_panel->move((width() - m_panel->width()) / 2, 72);
    }
}

void PaletteLayer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_panel)
        m_panel->move((width() - m_panel->width()) / 2, 72);
}

void PaletteLayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.22f));
}

void PaletteLayer::mousePressEvent(QMouseEvent* event)
{
    if (!m_panel || !m_panel->geometry().contains(event->position().toPoint()))
        m_close();
    event->accept();
}

} // namespace pinwell
