#pragma once

#include "Pinwell/ui-kit/ControlAccessibility.h"

#include <QAbstractButton>

class QAbstractItemView;

namespace pinwell {

// A button that draws nothing: laid over a control that an item view's delegate paints (a
// card's delete button, a row's actions button), it gives that control its tooltip, its
// accessible name and its clicks, so that a screen reader finds and presses it like any other
// button. Its owner moves it over the item the control belongs to.
class PaintedControlButton : public QAbstractButton, public AccessibleControl {
    Q_OBJECT
public:
    explicit PaintedControlButton(QWidget* parent = nullptr);

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    void accessiblePress() override { animateClick(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Where a view's item controls live: beside the view, in its parent, since screen readers find
// no widget inside an item view (only its items); the view's own viewport when it has no parent.
QWidget* itemControlHost(QAbstractItemView& view);
// Shows `control` over the part `inViewport` of `view`'s items, or hides it when that part is
// not wholly in sight.
void placeOverItems(QWidget* control, QAbstractItemView& view, const QRect& inViewport);

} // namespace pinwell
