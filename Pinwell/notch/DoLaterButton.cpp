/*
 * Paints a push button by hand as a clock glyph followed by its text, centred as one group on the
 * secondary chrome. sizeHint and paintEvent share the same font and spacing constants, so the
 * space asked for matches what is drawn. The enter and leave events keep the hover flag that
 * selects the fill.
 */
#include "Pinwell/notch/DoLaterButton.h"

#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellSecondaryControlChrome.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace pinwell {

namespace {

constexpr qreal glyphSide = 12;
constexpr qreal spacing = 6;

} // namespace

DoLaterButton::DoLaterButton(QWidget* parent)
    : QPushButton(parent),
      m_clock(TemplateImage::fromSvgFile(QStringLiteral(":/Symbols/clock.svg")))
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

// Both measuring and painting must use this font; a change to only one of them would clip the text
// or put it off centre.
QFont DoLaterButton::labelFont() const
{
    QFont font = QWidget::font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    return font;
}

QSize DoLaterButton::sizeHint() const
{
    // The width is rounded up so that a fraction is not lost: a text of 61.3 gives 12 + 6 + 61.3 =
    // 79.3, hence 80, plus the padding on both sides.
    const qreal text = QFontMetricsF(labelFont()).horizontalAdvance(this->text());
    return {int(std::ceil(glyphSide + spacing + text)) +
                2 * PinwellSecondaryControlChrome::horizontalPadding,
            controls::controlHeight};
}

void DoLaterButton::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QPushButton::enterEvent(event);
}

void DoLaterButton::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QPushButton::leaveEvent(event);
}

void DoLaterButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : controls::disabledOpacity);
    // The flag can stay set while the button is disabled under the pointer, so the enabled state
    // is checked here too.
    PinwellSecondaryControlChrome{true}.paint(painter, rect(), m_hovering && isEnabled());
    const QFont font = labelFont();
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text());
    const qreal content = glyphSide + spacing + textWidth;
    // With a width of 120 and a text of 62 the group is 80 wide and starts at 20. Left to right,
    // the clock is at 20 and the text at 38; right to left, the text is at 20 and the clock at 88.
    const qreal start = (width() - content) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QColor label = Qt::white;
    if (m_clock)
        m_clock->paint(painter,
                       QRectF(rtl ? start + content - glyphSide : start, (height() - glyphSide) / 2,
                              glyphSide, glyphSide),
                       label);
    painter.setFont(font);
    painter.setPen(label);
    painter.drawText(QRectF(rtl ? start : start + glyphSide + spacing, 0, textWidth + 1, height()),
                     Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace pinwell
