/*
 * Paints the widget's whole rectangle as a rounded fill and then strokes a border of the same
 * radius over it, so the line stays visible on top; the radius is fixed at construction.
 */
#include "Pinwell/onboarding/OnboardingCard.h"

#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QPainter>

namespace pinwell {

OnboardingCard::OnboardingCard(qreal radius, QWidget* parent) : QWidget(parent), m_radius(radius)
{
}

void OnboardingCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    controls::fillPath(painter, controls::continuousRoundedRect(bounds, m_radius),
                       PinwellPalette::grey071());
    controls::strokeRoundedRect(painter, bounds, m_radius, 1, PinwellPalette::whiteAlpha08());
}

} // namespace pinwell
