/*
 * Sizes and paints one button whose shape, fixed at construction, selects the padding, height,
 * font and colours. The setters store state and ask for a repaint, while the title is looked up
 * again at each measuring and each painting. Painting runs from back to front: fill, glyph, title,
 * detail, focus ring. Measuring and painting share the same title text, font and padding, so a
 * change to one must be matched in the other.
 */
#include "Pinwell/onboarding/OnboardingDemoButton.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QFontMetrics>
#include <QPainter>

namespace pinwell {

namespace {

constexpr qreal radius = 8;
constexpr int chipHeight = 30;
constexpr int rowHeight = 38;
constexpr int chipPadding = 8;
constexpr int rowPadding = 12;
constexpr int glyphGap = 5;

} // namespace

OnboardingDemoButton::OnboardingDemoButton(const LanguageStore& language, Shape shape,
                                           const QString& title, QWidget* parent)
    : PinwellButtonBase(language, parent), m_shape(shape), m_title(title)
{
    installControlAccessibility();
    // A row may stretch to the width its layout has to give, while a chip keeps to its hint;
    // neither grows in height.
    setSizePolicy(shape == Shape::row ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  QSizePolicy::Fixed);
}

void OnboardingDemoButton::setGlyph(std::optional<Hugeicon> glyph)
{
    m_glyph = glyph;
    // A glyph widens a chip's size hint, so the layout must be told as well. The detail and the
    // selection do not enter the hint and need only a repaint.
    updateGeometry();
    update();
}

void OnboardingDemoButton::setDetail(const QString& detail)
{
    m_detail = detail;
    update();
}

void OnboardingDemoButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

std::optional<bool> OnboardingDemoButton::accessibleChecked() const
{
    // Only a chip reports a checked state. A row returns no value at all, which differs from
    // reporting "not checked".
    return m_shape == Shape::chip ? std::optional<bool>(m_selected) : std::nullopt;
}

QString OnboardingDemoButton::shownTitle() const
{
    return store().lookup(m_title);
}

QFont OnboardingDemoButton::titleFont() const
{
    return windowTextFont(m_shape == Shape::chip ? PinwellTextStyle::metadataMedium
                                                 : PinwellTextStyle::bodyMedium,
                          std::nullopt, store());
}

QSize OnboardingDemoButton::sizeHint() const
{
    const int text = QFontMetrics(titleFont()).horizontalAdvance(shownTitle());
    if (m_shape == Shape::row)
        return {text + 2 * rowPadding, rowHeight};
    // A chip without a glyph reserves neither its side nor the gap: a title 40 wide then gives 40
    // + 2 * 8 = 56 by 30.
    const int glyph = m_glyph ? int(sidePoints(HugeiconSize::navigation)) + glyphGap : 0;
    return {glyph + text + 2 * chipPadding, chipHeight};
}

void OnboardingDemoButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    if (m_shape == Shape::row || m_selected)
        controls::fillPath(painter, controls::continuousRoundedRect(bounds, radius),
                           PinwellPalette::grey125());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int padding = m_shape == Shape::row ? rowPadding : chipPadding;
    // Only the sides are padded; the full height is kept so that the glyph and texts can be
    // centred vertically.
    QRectF content = bounds.adjusted(padding, 0, -padding, 0);
    const QColor titleColor =
        m_shape == Shape::row || m_selected ? QColor(Qt::white) : PinwellPalette::grey600();
    if (m_glyph) {
        const qreal side = sidePoints(HugeiconSize::navigation);
        // The glyph is placed by hand at the leading edge, which is the right one in a
        // right-to-left layout.
        const QRectF glyphRect(rtl ? content.right() - side : content.left(),
                               content.center().y() - side / 2, side, side);
        if (const auto glyph = image(*m_glyph))
            glyph->paint(painter, glyphRect, titleColor);
        // Takes the glyph's side and the gap of 5 off the leading edge, so the title starts beyond
        // them. This happens even if no image was found, which keeps the title in the same place.
        content.adjust(rtl ? 0 : side + glyphGap, 0, rtl ? -(side + glyphGap) : 0, 0);
    }
    // The painter starts in the application's direction, which in Arabic is right to left as
    // well: the edges are named in the button's own direction and mirrored once, by the painter.
    painter.setLayoutDirection(layoutDirection());
    const Qt::Alignment leading = Qt::AlignVCenter | Qt::AlignLeading;
    const Qt::Alignment trailing = Qt::AlignVCenter | Qt::AlignTrailing;
    painter.setFont(titleFont());
    painter.setPen(titleColor);
    painter.drawText(content, leading, shownTitle());
    if (!m_detail.isEmpty()) {
        painter.setFont(windowTextFont(PinwellTextStyle::metadata, std::nullopt, store()));
        painter.setPen(PinwellPalette::grey600());
        painter.drawText(content, trailing, m_detail);
    }
    // Drawn last so that the fill and the content cannot cover the ring.
    if (hasKeyboardFocus())
        controls::drawFocusRing(painter, bounds, radius);
}

} // namespace pinwell
