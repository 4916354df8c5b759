#include "Pinwell/ui-kit/PinwellDivider.h"

#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QPainter>

namespace pinwell {

PinwellDivider::PinwellDivider(QWidget* parent) : QWidget(parent)
{
    installControlAccessibility();
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PinwellDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), PinwellPalette::whiteAlpha08());
}

} // namespace pinwell
