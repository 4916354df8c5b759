#include "Pinwell/ui-kit/PinwellButton.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace pinwell {

PinwellButton::PinwellButton(const LanguageStore& store, const QString& title,
                             PinwellButtonStyle style, QWidget* parent)
    : PinwellButtonBase(store, parent), m_title(title), m_style(style)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    retitle();
}

void PinwellButton::setButtonStyle(PinwellButtonStyle style)
{
    m_style = style;
    updateGeometry();
    update();
}

void PinwellButton::setTitle(const QString& title)
{
    m_title = title;
    retitle();
}

void PinwellButton::setLocalizesTitle(bool localizes)
{
    m_localizesTitle = localizes;
    retitle();
}

void PinwellButton::setLeadingIcon(std::optional<Hugeicon> icon)
{
    m_leadingIcon = icon ? image(*icon) : std::nullopt;
    updateGeometry();
    update();
}

int PinwellButton::leadingWidth() const
{
    constexpr int glyph = 14;
    constexpr int spacing = 6;
    return m_leadingIcon ? glyph + spacing : 0;
}

void PinwellButton::retitle()
{
    setText(m_localizesTitle ? store().lookup(m_title) : m_title);
    updateGeometry();
    update();
}

void PinwellButton::languageChanged()
{
    retitle();
}

int PinwellButton::horizontalPadding() const
{
    return std::holds_alternative<PinwellPrimaryButtonStyle>(m_style)
               ? PinwellPrimaryButtonStyle::horizontalPadding
               : PinwellSecondaryButtonStyle::horizontalPadding;
}

QSize PinwellButton::sizeHint() const
{
    const QFontMetricsF metrics(
        windowTextFont(PinwellTextStyle::navigation, std::nullopt, store()));
    const int textWidth = int(std::ceil(metrics.horizontalAdvance(text())));
    return {textWidth + leadingWidth() + 2 * horizontalPadding(), controls::controlHeight};
}

QSize PinwellButton::minimumSizeHint() const
{
    return {2 * horizontalPadding(), controls::controlHeight};
}

bool PinwellButton::hitButton(const QPoint& pos) const
{
    return controls::continuousRoundedRect(rect(), controls::cornerRadius).contains(pos);
}

void PinwellButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : controls::disabledOpacity);
    const ButtonState state{isEnabled(), isDown(), isHovering()};
    const QRectF bounds = rect();
    const QColor fill = std::visit([&](const auto& style) { return style.fill(state); }, m_style);
    const QColor label = std::visit([](const auto& style) { return style.labelColor(); }, m_style);
    controls::fillPath(painter, controls::continuousRoundedRect(bounds, controls::cornerRadius),
                       fill);
    if (hasKeyboardFocus())
        controls::drawFocusRing(painter, bounds, controls::cornerRadius);

    const QFont font = windowTextFont(PinwellTextStyle::navigation, std::nullopt, store());
    painter.setFont(font);
    painter.setPen(label);
    QRectF textArea = bounds.adjusted(horizontalPadding(), 0, -horizontalPadding(), 0);
    const QString shown =
        QFontMetricsF(font).elidedText(text(), Qt::ElideRight, textArea.width() - leadingWidth());
    if (m_leadingIcon) {
        // Icon and title are centred together; the icon leads in the reading direction.
        const qreal content = leadingWidth() + QFontMetricsF(font).horizontalAdvance(shown);
        const qreal start = textArea.left() + std::max(0.0, (textArea.width() - content) / 2);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal iconX = rtl ? start + content - 14 : start;
        m_leadingIcon->paint(painter, QRectF(iconX, (bounds.height() - 14) / 2, 14, 14), label);
        textArea = QRectF(rtl ? start : start + leadingWidth(), 0, content - leadingWidth(),
                          bounds.height());
    }
    painter.drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

} // namespace pinwell
