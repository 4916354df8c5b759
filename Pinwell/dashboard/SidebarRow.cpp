/*
 * Paints a sidebar row and keeps its spoken texts in step with its state. setCount() and
 * setSelected() ignore unchanged values, and otherwise rebuild the texts through relabel() and
 * repaint. Hovering moves a value between 0 and 1, by animation once setHoverMotion() has been
 * called, and paintEvent() uses that value as the fill's opacity. Pressing the row does not select
 * it here; the owner reacts to the click and calls setSelected().
 */
#include "Pinwell/dashboard/SidebarRow.h"

#include "Pinwell/dashboard/CuePainting.h"
#include "Pinwell/dashboard/SpringMotion.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/KeyboardFocus.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QFocusEvent>
#include <QPainter>

namespace pinwell {

using namespace cue_painting;

SidebarRow::SidebarRow(Kind kind, const QString& title, Hugeicon icon,
                       const LanguageStore& language, QWidget* parent)
    : QAbstractButton(parent), m_kind(kind), m_title(title), m_icon(icon), m_language(language)
{
    setFixedHeight(32);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    installControlAccessibility();
    relabel();
}

std::optional<bool> SidebarRow::accessibleSelected() const
{
    // An empty answer means that the state does not apply to this kind, which differs from false.
    // Each kind thus reports either selected or checked, not both.
    return m_kind == Kind::library ? std::optional(m_selected) : std::nullopt;
}

std::optional<bool> SidebarRow::accessibleChecked() const
{
    return m_kind == Kind::type ? std::optional(m_selected) : std::nullopt;
}

void SidebarRow::setHoverMotion(platform::Clock& clock, std::function<bool()> reduced)
{
    // Starts from the present hover state, so a row already under the pointer does not fade in
    // again.
    m_hover =
        new SpringMotion(clock, eavesly::Animation::easeOut(0.12), m_hovering ? 1 : 0, 0.001, this);
    m_reduced = std::move(reduced);
    connect(m_hover, &SpringMotion::valueChanged, this, qOverload<>(&QWidget::update));
}

double SidebarRow::hoverProgress() const
{
    // Clamped because the result becomes a colour's alpha, which has to stay within 0 to 1.
    if (m_hover)
        return std::clamp(m_hover->value(), 0.0, 1.0);
    return m_hovering ? 1 : 0;
}

void SidebarRow::setCount(std::optional<int> count)
{
    // No count and a count of 0 are different values: 0 is drawn and spoken, while none leaves the
    // space to the title.
    if (m_count == count)
        return;
    m_count = count;
    relabel();
    update();
}

void SidebarRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    relabel();
    update();
    // Comes after relabel(), so a reader that responds at once finds the new description.
    announceSelectionChange(this);
}

void SidebarRow::relabel()
{
    const QString title = m_language.lookup(m_title);
    // Joined as the language joins a name and its state ("الكل، ٠"), not with a Latin comma.
    setAccessibleName(
        m_count ? m_language.lookupFilled(QStringLiteral("{0}, {1}"),
                                          {title, localizedDigits(*m_count, 1, m_language)})
                : title);
    if (m_kind == Kind::library) {
        setAccessibleDescription(m_language.lookup(m_selected ? QStringLiteral("Selected")
                                                              : QStringLiteral("Not selected")));
        // Library rows end here and get no tooltip, since the hint below describes the type
        // filter.
        return;
    }
    // The state, then what pressing the row does, as a screen reader reads a description.
    const QString hint = m_language.lookup(
        m_selected ? QStringLiteral("Clears the Type filter.")
                   : QStringLiteral("Filters the selected Library by this type."));
    setPlainToolTip(this, hint);
    setAccessibleDescription(m_language.lookup(m_selected ? QStringLiteral("Type filter active")
                                                          : QStringLiteral("Type filter off")) +
                             QStringLiteral(". ") + hint);
}

void SidebarRow::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    // A hidden row, or one under reduced motion, jumps to the end value. `m_reduced` is asked at
    // each crossing, so a changed setting counts from the next one, and an empty function means
    // full motion.
    if (m_hover)
        m_hover->moveTo(1, isVisible() && !(m_reduced && m_reduced()));
    update();
    QAbstractButton::enterEvent(event);
}

void SidebarRow::leaveEvent(QEvent* event)
{
    m_hovering = false;
    if (m_hover)
        m_hover->moveTo(0, isVisible() && !(m_reduced && m_reduced()));
    update();
    QAbstractButton::leaveEvent(event);
}

void SidebarRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setLayoutDirection(layoutDirection());
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(8, 0, -8, 0);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Places a part by its distance from the leading edge. In a row 240 wide the frame runs from 8
    // to 232, so at(11, 16) covers 19 to 35; right to left it is mirrored to 205 to 221, again 11
    // from the leading edge.
    const auto at = [&](qreal x, qreal width) {
        QRectF r(frame.left() + x, frame.top(), width, frame.height());
        if (rtl)
            r.moveLeft(frame.left() + frame.right() - r.right());
        return r;
    };
    const bool library = m_kind == Kind::library;
    QColor fill = Qt::transparent;
    // A selected library row keeps its solid fill under the pointer, while a selected type row
    // still shows the hover fill.
    if (library && m_selected) {
        fill = PinwellPalette::grey125();
    } else if (const double hover = hoverProgress(); hover > 0) {
        fill = library ? PinwellPalette::grey102() : PinwellPalette::grey071();
        fill.setAlphaF(float(hover));
    }
    const QPainterPath shape = controls::continuousRoundedRect(frame, 10);
    controls::fillPath(painter, shape, fill);
    if (library && m_selected)
        controls::strokeRoundedRect(painter, frame, 10, 0.75, PinwellPalette::whiteAlpha12());
    if (hasFocus() && m_focusFromKeyboard)
        controls::strokeRoundedRect(painter, frame, 10, 0.75, PinwellPalette::grey500());
    const QColor tint = m_selected ? PinwellPalette::grey950() : PinwellPalette::grey600();
    drawGlyph(painter, m_icon, at(11, 16).center(), 14, tint);
    const QString digits = m_count ? localizedDigits(*m_count, 1, m_language) : QString();
    // Short counts share a column at least 32 wide; a longer one widens it and takes the room from
    // the title.
    const qreal countWidth =
        m_count ? std::max(32.0, lineWidth(m_language, digits, PinwellTextStyle::metadata) + 2) : 0;
    // Leading margin, glyph, gap, count and trailing margin come off the frame. A frame of 224
    // with a count column of 32 leaves 144 for the title, or 176 without a count.
    const qreal titleWidth = frame.width() - 11 - 16 - 10 - countWidth - 11;
    const QString title = m_language.lookup(m_title);
    const qreal used = drawLine(painter, m_language, at(37, titleWidth), title,
                                library && m_selected ? PinwellTextStyle::navigationMedium
                                                      : PinwellTextStyle::navigation,
                                PinwellPalette::grey880());
    // The check follows the title by the width drawLine() returned, so it sits beside the text and
    // not at a fixed column.
    if (!library && m_selected)
        drawLine(painter, m_language, at(37 + used + 10, 14), QStringLiteral("\u2713"),
                 PinwellTextStyle::metadataMedium, PinwellPalette::grey880());
    if (m_count)
        drawLine(painter, m_language, at(frame.width() - 11 - countWidth, countWidth), digits,
                 PinwellTextStyle::metadata, PinwellPalette::grey540(),
                 Qt::AlignRight | Qt::AlignVCenter);
}

void SidebarRow::focusInEvent(QFocusEvent* event)
{
    // Not reset when focus leaves, because paintEvent() also asks hasFocus() before it draws the
    // ring.
    m_focusFromKeyboard = isKeyboardFocus(event->reason(), m_focusFromKeyboard);
    QAbstractButton::focusInEvent(event);
}

} // namespace pinwell
