/*
 * Lets a widget that paints nothing take the pointer over a control drawn by an item view, and
 * keeps it placed there or hidden.
 */
#include "Pinwell/dashboard/PaintedControlButton.h"

#include <QAbstractItemView>

namespace pinwell {

PaintedControlButton::PaintedControlButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    adoptControlAccessibility(this);
}

void PaintedControlButton::paintEvent(QPaintEvent*)
{
    // The delegate below draws the control, with its own fade.
}

QWidget* itemControlHost(QAbstractItemView& view)
{
    return view.parentWidget() ? view.parentWidget() : view.viewport();
}

void placeOverItems(QWidget* control, QAbstractItemView& view, const QRect& inViewport)
{
    QWidget* viewport = view.viewport();
    // Even one pixel scrolled out of the viewport hides the control.
    if (!view.isVisible() || !viewport->rect().contains(inViewport)) {
        control->hide();
        return;
    }
    // mapTo() needs the control's parent to be the viewport's ancestor or the viewport itself, as
    // itemControlHost() provides.
    control->setGeometry(
        QRect(viewport->mapTo(control->parentWidget(), inViewport.topLeft()), inViewport.size()));
    control->show();
    control->raise();
}

} // namespace pinwell
