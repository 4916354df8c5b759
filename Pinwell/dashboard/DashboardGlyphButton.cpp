/*
 * Draws a square button with one glyph, its hover look, focus ring and marker dot, and opens a
 * menu on press. The setters store a value and ask for a repaint; `paintEvent` works out the look
 * from that state. Entering and leaving set the hover flag and, once a hover tint is set, send a
 * spring towards 1 or 0, whose value mixes the two colours.
 */
#include "Pinwell/dashboard/DashboardGlyphButton.h"

#include "Pinwell/dashboard/CuePainting.h"
#include "Pinwell/dashboard/SpringMotion.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QMenu>
#include <QPainter>

namespace pinwell {

DashboardGlyphButton::DashboardGlyphButton(Hugeicon icon, QWidget* parent, int side,
                                           qreal glyphSide)
    : QAbstractButton(parent), m_icon(icon), m_side(side), m_glyphSide(glyphSide),
      m_tint(PinwellPalette::grey600())
{
    setFixedSize(side, side);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

// The icon passed on is a placeholder: once `m_glyph` is set, painting never reads `m_icon`, so
// `setIcon` has no visible effect on such a button.
DashboardGlyphButton::DashboardGlyphButton(DashboardGlyph glyph, QWidget* parent)
    : DashboardGlyphButton(Hugeicon::more, parent)
{
    m_glyph = glyph;
}

void DashboardGlyphButton::setIcon(Hugeicon icon)
{
    m_icon = icon;
    update();
}

void DashboardGlyphButton::setTint(const QColor& tint)
{
    m_tint = tint;
    update();
}

void DashboardGlyphButton::setLabel(const QString& shownLabel)
{
    setToolTip(shownLabel);
    setAccessibleName(shownLabel);
}

void DashboardGlyphButton::setMenu(QMenu* menu)
{
    m_menu = menu;
    connect(this, &QAbstractButton::pressed, this, [this] {
        if (!m_menu)
            return;
        const QPoint below = mapToGlobal(QPoint(0, height() + 2));
        m_menu->popup(below);
        // `popup` returns at once and the open menu takes the mouse release, so the button is
        // raised here or it would stay down.
        setDown(false);
    });
}

void DashboardGlyphButton::setMarked(bool marked)
{
    m_marked = marked;
    update();
}

void DashboardGlyphButton::setNoHoverLook()
{
    m_hoverLook = HoverLook::none;
    update();
}

void DashboardGlyphButton::setHoverTint(const QColor& hover, platform::Clock& clock,
                                        std::function<bool()> reduced)
{
    m_hoverLook = HoverLook::tint;
    m_hoverTint = hover;
    m_reduced = std::move(reduced);
    // The spring is made once. A later call changes the colour and the `reduced` test but keeps
    // the first clock.
    if (!m_hoverMotion) {
        m_hoverMotion = new SpringMotion(clock, eavesly::Animation::easeOut(0.12), 0, 0.001, this);
        connect(m_hoverMotion, &SpringMotion::valueChanged, this, qOverload<>(&QWidget::update));
    }
    update();
}

void DashboardGlyphButton::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    // The change is immediate while the button is hidden or motion is reduced; without a `reduced`
    // function, motion counts as allowed.
    if (m_hoverMotion)
        m_hoverMotion->moveTo(1, isVisible() && !(m_reduced && m_reduced()));
    update();
    QAbstractButton::enterEvent(event);
    emit hoveringChanged(true);
}

void DashboardGlyphButton::leaveEvent(QEvent* event)
{
    m_hovering = false;
    if (m_hoverMotion)
        m_hoverMotion->moveTo(0, isVisible() && !(m_reduced && m_reduced()));
    update();
    QAbstractButton::leaveEvent(event);
    emit hoveringChanged(false);
}

void DashboardGlyphButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setLayoutDirection(layoutDirection());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF frame(rect());
    if (m_hovering && m_hoverLook == HoverLook::plate)
        controls::fillPath(painter, controls::continuousRoundedRect(frame, 10),
                           PinwellPalette::white(0.06));
    if (hasFocus())
        controls::strokeRoundedRect(painter, frame.adjusted(0.5, 0.5, -0.5, -0.5), 10, 0.75,
                                    PinwellPalette::grey500());
    QColor tint = m_tint;
    if (m_hoverLook == HoverLook::plate && m_hovering) {
        tint = m_tint.lighter(125);
    } else if (m_hoverLook == HoverLook::tint && m_hoverMotion) {
        // Kept within 0 to 1 so that the mixed channels stay in the range `fromRgbF` accepts. At p
        // = 0.25 a channel going from 0.4 to 0.8 is 0.5.
        const double p = std::clamp(m_hoverMotion->value(), 0.0, 1.0);
        const auto mix = [p](float from, float to) { return from + (to - from) * float(p); };
        tint = QColor::fromRgbF(
            mix(m_tint.redF(), m_hoverTint.redF()), mix(m_tint.greenF(), m_hoverTint.greenF()),
            mix(m_tint.blueF(), m_hoverTint.blueF()), mix(m_tint.alphaF(), m_hoverTint.alphaF()));
    }
    // Disabled wins over the hover colours, though the plate behind the glyph still follows the
    // pointer.
    const QColor shown = isEnabled() ? tint : PinwellPalette::grey540();
    if (!m_glyph)
        cue_painting::drawGlyph(painter, m_icon, frame.center(), m_glyphSide, shown);
    else if (const auto image = dashboardGlyphImages().image(*m_glyph))
        image->paint(painter,
                     QRectF(frame.center().x() - m_glyphSide / 2,
                            frame.center().y() - m_glyphSide / 2, m_glyphSide, m_glyphSide),
                     shown);
    if (m_marked) {
        // On a 32-wide button the dot spans 24 to 28 across and 4 to 8 down; right to left it
        // spans 4 to 8 across.
        QRectF dot(frame.right() - 8, frame.top() + 4, 4, 4);
        if (layoutDirection() == Qt::RightToLeft)
            dot.moveLeft(frame.left() + 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(PinwellPalette::grey950());
        painter.drawEllipse(dot);
    }
}

} // namespace pinwell
