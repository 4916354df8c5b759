/*
 * Draws a text plate whose opacity follows a motion value between 0 and 1: setHovering places and
 * shows the widget and sends the value to one end, each change repaints, and the constructor's
 * handler hides the widget after the fade-out. The label is a child of the button's window, so
 * that it can lie outside the button; the button must stay in that window, because place maps its
 * position there.
 */
#include "Pinwell/dashboard/HoverLabel.h"

#include "Pinwell/dashboard/CuePainting.h"
#include "Pinwell/dashboard/SpringMotion.h"
#include "Pinwell/ui-kit/AccessibilityHiding.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QPainter>
#include <cmath>

namespace pinwell {

HoverLabel::HoverLabel(QWidget* button, const LanguageStore& language, platform::Clock& clock,
                       std::function<bool()> reduced)
    : QWidget(button->window()), m_button(button), m_language(language),
      m_fade(new SpringMotion(clock, eavesly::Animation::easeOut(0.12), 0, 0.001, this)),
      m_reduced(std::move(reduced))
{
    setObjectName(QStringLiteral("HoverLabel"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setHiddenFromAccessibility(this, true);
    hide();
    connect(m_fade, &SpringMotion::valueChanged, this, [this] {
        update();
        // A fade-in starts at 0 too, so the value alone is not enough: the motion must also have
        // come to rest.
        if (m_fade->value() <= 0 && !m_fade->isMoving())
            hide();
    });
}

void HoverLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // A hidden label can wait, as setHovering places it before showing it.
    if (isVisible())
        place();
    update();
}

double HoverLabel::shown() const
{
    return std::clamp(m_fade->value(), 0.0, 1.0);
}

void HoverLabel::setHovering(bool hovering)
{
    // An empty m_reduced counts as motion not being reduced.
    const bool animated = m_button && m_button->isVisible() && !(m_reduced && m_reduced());
    if (hovering) {
        // Placed before it is shown, so that it does not appear at an earlier spot. When the
        // pointer leaves, the widget stays visible until the fade is over.
        place();
        show();
        raise();
    }
    m_fade->moveTo(hovering ? 1 : 0, animated);
}

QSize HoverLabel::sizeHint() const
{
    const qreal width = cue_painting::lineWidth(m_language, m_text, PinwellTextStyle::metadata);
    const QFontMetricsF metrics(
        windowTextFont(PinwellTextStyle::metadata, std::nullopt, m_language));
    return {int(std::ceil(width)) + 2 * 8, int(std::ceil(metrics.height())) + 2 * 5};
}

void HoverLabel::place()
{
    if (!m_button || !parentWidget())
        return;
    const QSize size = sizeHint();
    const QPoint bottom =
        m_button->mapTo(parentWidget(), QPoint(m_button->width() / 2, m_button->height()));
    // Its bottom edge lies 34 points below the button's, centred under the button, and kept
    // inside the window.
    QRect area(QPoint(bottom.x() - size.width() / 2, bottom.y() + 34 - size.height()), size);
    // In a window 400 wide, a label 102 wide under a button centred at 380 would start at 329 and
    // is moved to 298. The inner maximum keeps the upper limit from falling below 0, so a label
    // wider than the window starts at 0.
    area.moveLeft(std::clamp(area.left(), 0, std::max(0, parentWidget()->width() - size.width())));
    setGeometry(area);
}

void HoverLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setLayoutDirection(layoutDirection());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(shown());
    controls::fillPath(painter, controls::continuousRoundedRect(QRectF(rect()), 8),
                       PinwellPalette::grey102());
    cue_painting::drawLine(painter, m_language, QRectF(rect()).adjusted(8, 0, -8, 0), m_text,
                           PinwellTextStyle::metadata, PinwellPalette::grey950(), Qt::AlignCenter);
}

} // namespace pinwell
