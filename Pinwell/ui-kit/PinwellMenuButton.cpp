#include "Pinwell/ui-kit/PinwellMenuButton.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellSecondaryControlChrome.h"
#include "Pinwell/ui-kit/PinwellSelectionMenu.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/TemplateImage.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <cmath>

namespace pinwell {

PinwellMenuButton::PinwellMenuButton(const LanguageStore& store, const QString& title,
                                     QWidget* parent)
    : PinwellButtonBase(store, parent), m_title(title)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &PinwellMenuButton::openMenu);
}

QString PinwellMenuButton::accessibleLabel() const
{
    return store().lookup(m_title);
}

void PinwellMenuButton::openMenu()
{
    if (!m_menu || !isEnabled() || m_menu->isVisible())
        return;
    const bool leftToRight = m_menu->layoutDirection() == Qt::LeftToRight;
    const QPoint anchor = mapToGlobal(QPoint(leftToRight ? 0 : width(), height() + 2));
    const int x = leftToRight ? anchor.x() : anchor.x() - m_menu->sizeHint().width();
    m_menu->popup(QPoint(x, anchor.y()));
}

qreal PinwellMenuButton::titleWidth() const
{
    const QFontMetricsF metrics(
        windowTextFont(PinwellTextStyle::navigation, std::nullopt, store()));
    return std::ceil(metrics.horizontalAdvance(store().lookup(m_title)));
}

QRectF PinwellMenuButton::titleRect() const
{
    const qreal padding = PinwellSecondaryControlChrome::horizontalPadding;
    const QRectF content = QRectF(rect()).adjusted(padding, 0, -padding, 0);
    const qreal width = std::max(0.0, content.width() - chevronSide - chevronSpacing);
    const bool leftToRight = layoutDirection() == Qt::LeftToRight;
    return {leftToRight ? content.left() : content.right() - width, content.top(), width,
            content.height()};
}

QRectF PinwellMenuButton::chevronRect() const
{
    const QRectF title = titleRect();
    const bool leftToRight = layoutDirection() == Qt::LeftToRight;
    const qreal x =
        leftToRight ? title.right() + chevronSpacing : title.left() - chevronSpacing - chevronSide;
    return {x, height() / 2.0 - chevronSide / 2, chevronSide, chevronSide};
}

QString PinwellMenuButton::shownTitle() const
{
    const QFontMetricsF metrics(
        windowTextFont(PinwellTextStyle::navigation, std::nullopt, store()));
    const QString title = store().lookup(m_title);
    const qreal room = titleRect().width();
    // Shaped scripts (Arabic) can measure a pixel or two wider once their fallback font has
    // settled than when the button was laid out: a title that about fits is drawn whole, never
    // cut to a letter and an ellipsis.
    if (metrics.horizontalAdvance(title) <= room + 2)
        return title;
    return metrics.elidedText(title, Qt::ElideRight, room);
}

QSize PinwellMenuButton::sizeHint() const
{
    return {int(titleWidth() + chevronSpacing + chevronSide) +
                2 * PinwellSecondaryControlChrome::horizontalPadding,
            controls::controlHeight};
}

QSize PinwellMenuButton::minimumSizeHint() const
{
    return sizeHint();
}

bool PinwellMenuButton::hitButton(const QPoint& pos) const
{
    return controls::continuousRoundedRect(rect(), controls::cornerRadius).contains(pos);
}

void PinwellMenuButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    PinwellSecondaryControlChrome{true}.paint(painter, rect(), isHovering() && isEnabled());
    if (hasKeyboardFocus())
        controls::drawFocusRing(painter, rect(), controls::cornerRadius);
    painter.setOpacity(isEnabled() ? 1.0 : controls::disabledOpacity);
    const QFont font = windowTextFont(PinwellTextStyle::navigation, std::nullopt, store());
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(titleRect(), Qt::AlignCenter | Qt::TextSingleLine, shownTitle());
    if (const auto& glyph = PinwellSelectionMenu::chevron())
        glyph->paint(painter, chevronRect(), Qt::white);
}

} // namespace pinwell
