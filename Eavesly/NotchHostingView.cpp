#include "NotchHostingView.h"

#include "Eavesly/NotchGeometry.h"
#include "Eavesly/NotchPanel.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QWindow>

namespace eavesly {

NotchHostingView::NotchHostingView(QWidget* rootView, QWidget* parent)
    : QWidget(parent), m_rootView(rootView)
{
    makeTransparent();
    if (rootView) {
        rootView->setParent(this);
        rootView->setGeometry(rect());
    }
}

NotchHostingView::~NotchHostingView()
{
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
}

void NotchHostingView::makeTransparent()
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

QWidget* NotchHostingView::hitTest(Point point) const
{
    if (!contentRectProvider)
        return nullptr;
    const auto rect = contentRectProvider();
    if (!rect || !NotchGeometry::contains(*rect, point))
        return nullptr;
    const QPoint local(int(point.x), int(height() - point.y));
    if (auto* child = childAt(local))
        return child;
    return const_cast<NotchHostingView*>(this);
}

void NotchHostingView::adjustScrollViews()
{
    for (auto* area : findChildren<QAbstractScrollArea*>()) {
        if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

void NotchHostingView::watchWindow()
{
    QWindow* window = this->window()->windowHandle();
    if (window == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = window;
    if (window)
        window->installEventFilter(this);
}

bool NotchHostingView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::ParentChange:
        makeTransparent();
        watchWindow();
        break;
    case QEvent::LayoutRequest:
    case QEvent::ChildAdded:
        adjustScrollViews();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void NotchHostingView::resizeEvent(QResizeEvent*)
{
    if (m_rootView)
        m_rootView->setGeometry(rect());
    adjustScrollViews();
}

bool NotchHostingView::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // Presses pick the view that takes them; moves and releases follow the press as usual.
    if (watched != m_watchedWindow ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick))
        return QWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF local = mapFrom(window(), mouse->position());
    if (!hitTest({local.x(), height() - local.y()}))
        return true; // outside the surface: no view of the panel takes it
    if (type == QEvent::MouseButtonPress)
        if (auto* panel = qobject_cast<NotchPanel*>(window()))
            panel->makeFocusWindow();
    return false;
}

} // namespace eavesly
