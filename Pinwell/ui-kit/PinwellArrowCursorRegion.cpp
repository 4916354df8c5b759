#include "Pinwell/ui-kit/PinwellArrowCursorRegion.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

namespace pinwell {

PinwellArrowCursorRegion::PinwellArrowCursorRegion(QWidget* parent) : QWidget(parent)
{
    // Clicks go to whatever lies beneath, so the region cannot set the cursor the usual way (the
    // widget under the pointer does). It watches the pointer on its window instead.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::ArrowCursor);
}

PinwellArrowCursorRegion::~PinwellArrowCursorRegion()
{
    setHolding(false);
}

void PinwellArrowCursorRegion::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchWindow();
}

void PinwellArrowCursorRegion::hideEvent(QHideEvent* event)
{
    setHolding(false);
    QWidget::hideEvent(event);
}

void PinwellArrowCursorRegion::watchWindow()
{
    QWindow* window = this->window()->windowHandle();
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

bool PinwellArrowCursorRegion::contains(const QPointF& globalPosition) const
{
    return isVisible() && rect().contains(mapFromGlobal(globalPosition).toPoint());
}

bool PinwellArrowCursorRegion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            setHolding(contains(static_cast<QMouseEvent*>(event)->globalPosition()));
            break;
        case QEvent::Enter:
            setHolding(contains(static_cast<QEnterEvent*>(event)->globalPosition()));
            break;
        case QEvent::Leave:
            setHolding(false);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PinwellArrowCursorRegion::setHolding(bool holding)
{
    if (m_holding == holding)
        return;
    m_holding = holding;
    if (holding)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace pinwell
