#include "Pinwell/ui-kit/PinwellArrowCursorRegion.h"
#include "Pinwell/ui-kit/AccessibilityHiding.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

namespace pinwell {

namespace {

// `widget` and its ancestors up to its window, nearest first.
QList<const QWidget*> lineage(const QWidget* widget)
{
    QList<const QWidget*> chain;
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
        chain.append(widget);
    return chain;
}

// Whether `front`, with the ancestors below the widget it shares with `back`, is stacked above
// `back`: siblings are painted in the order of their parent's children, the later on top. The
// branch of `front` that stands above comes back in `branch`.
bool stackedAbove(const QWidget* front, const QWidget* back, const QWidget** branch)
{
    const QList<const QWidget*> fronts = lineage(front);
    const QList<const QWidget*> backs = lineage(back);
    for (qsizetype i = 0; i < fronts.size(); ++i) {
        const qsizetype shared = backs.indexOf(fronts[i]);
        if (shared < 0)
            continue;
        if (i == 0 || shared == 0)
            return false; // one holds the other
        const QObjectList& siblings = fronts[i]->children();
        *branch = fronts[i - 1];
        return siblings.indexOf(fronts[i - 1]) > siblings.indexOf(backs[shared - 1]);
    }
    return false;
}

// Whether `widget` or an ancestor of it up to `branch` shows a cursor of its own.
bool setsItsOwnCursor(const QWidget* widget, const QWidget* branch)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget->testAttribute(Qt::WA_SetCursor))
            return true;
        if (widget == branch)
            break;
    }
    return false;
}

} // namespace

PinwellArrowCursorRegion::PinwellArrowCursorRegion(QWidget* parent) : QWidget(parent)
{
    // Clicks go to whatever lies beneath, so the region cannot set the cursor the usual way (the
    // widget under the pointer does). It watches the pointer on its window instead.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::ArrowCursor);
    // Nothing to read: the controls around it speak.
    setHiddenFromAccessibility(this, true);
}

PinwellArrowCursorRegion::~PinwellArrowCursorRegion()
{
    setHolding(false);
}

PinwellArrowCursorRegion* PinwellArrowCursorRegion::placeBehind(QWidget* row)
{
    auto* region = new PinwellArrowCursorRegion(row);
    region->m_fillsParent = true;
    region->setGeometry(row->rect());
    region->lower();
    row->installEventFilter(region);
    return region;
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

bool PinwellArrowCursorRegion::holdsAt(const QPointF& globalPosition) const
{
    if (!isVisible() || !rect().contains(mapFromGlobal(globalPosition).toPoint()))
        return false;
    // What takes the pointer there; a control stacked above the region keeps a cursor of its own.
    QWidget* top = window();
    const QWidget* hit = top->childAt(top->mapFromGlobal(globalPosition).toPoint());
    const QWidget* branch = nullptr;
    return !hit || !stackedAbove(hit, this, &branch) || !setsItsOwnCursor(hit, branch);
}

bool PinwellArrowCursorRegion::eventFilter(QObject* watched, QEvent* event)
{
    if (m_fillsParent && watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            setHolding(holdsAt(static_cast<QMouseEvent*>(event)->globalPosition()));
            break;
        case QEvent::Enter:
            setHolding(holdsAt(static_cast<QEnterEvent*>(event)->globalPosition()));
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
