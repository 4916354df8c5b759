/*
 * Lays out a label with an inline icon, shortens it with an ellipsis when it needs too many lines
 * or too much width, and paints it. The icon's place is held by one widened space, over which
 * paint() draws the picture. The constructor builds the text and layOut() searches for the longest
 * start that fits by calling fitsKeeping(). Each such call overwrites m_layout, m_iconAt and
 * m_size, so the length to be shown must be the last one tried.
 */
#include "Pinwell/composer/PlaceIconTextLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace pinwell {
namespace {

constexpr qreal placeIconSide = 13;
constexpr qreal belowBaseline = 2;
constexpr QChar noBreakSpace(0x00A0);
const QString ellipsis(QChar(0x2026));

} // namespace

PlaceIconTextLayout::PlaceIconTextLayout(const PlaceIconText& label, const QFont& font, qreal width,
                                         int maxLines, Qt::LayoutDirection direction)
    : m_layout(std::make_unique<QTextLayout>()), m_icon(label.icon), m_direction(direction)
{
    m_layout->setFont(font);
    // Every line starts at its left edge; `paint` places it.
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(direction);
    // With several lines, a word wider than the column is broken. A single line is never wrapped,
    // so it shows by its width that it is too long.
    option.setWrapMode(maxLines > 1 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                    : QTextOption::NoWrap);
    m_layout->setTextOption(option);
    // The icon takes the place of one no-break space, widened to the icon's size; the space
    // before the name does not break either, so the icon stays with the name.
    QString text = label.before;
    if (label.icon) {
        m_iconAt = int(label.before.size());
        QString after = label.after;
        if (after.startsWith(u' '))
            after[0] = noBreakSpace;
        text += noBreakSpace + after;
    }
    layOut(text, width, std::max(1, maxLines));
}

// Defined where QTextLayout is a complete type, which the unique_ptr needs in order to delete it.
PlaceIconTextLayout::~PlaceIconTextLayout() = default;
PlaceIconTextLayout::PlaceIconTextLayout(PlaceIconTextLayout&&) noexcept = default;
PlaceIconTextLayout& PlaceIconTextLayout::operator=(PlaceIconTextLayout&&) noexcept = default;

void PlaceIconTextLayout::layOut(const QString& text, qreal width, int maxLines)
{
    // The longest start of the text that fits, found by halving: a long name over a narrow
    // column is laid out a handful of times, not once per character it loses.
    const int iconAt = m_iconAt;
    if (fitsKeeping(text, text.size(), iconAt, width, maxLines))
        return;
    // `fitting` is the longest length known to fit, or 0, and `tooLong` the shortest known not to.
    // If 6 of 10 characters fit, the trials are 5 (fits), 7 (does not) and 6 (fits), and the gap
    // of 1 ends the search.
    qsizetype fitting = 0;
    qsizetype tooLong = text.size();
    while (tooLong - fitting > 1) {
        qsizetype middle = (fitting + tooLong) / 2;
        // A cut here would split a surrogate pair, so it moves to before the pair.
        if (middle > 0 && text.at(middle).isLowSurrogate())
            --middle;
        // Stepping back can land on `fitting` again; without this the loop would never end.
        if (middle <= fitting)
            break;
        if (fitsKeeping(text, middle, iconAt, width, maxLines))
            fitting = middle;
        else
            tooLong = middle;
    }
    // The last trial may have been one that was too long. With 0 kept, the ellipsis stands alone.
    fitsKeeping(text, fitting, iconAt, width, maxLines);
}

bool PlaceIconTextLayout::fitsKeeping(const QString& text, qsizetype kept, int iconAt, qreal width,
                                      int maxLines)
{
    // The icon goes when the cut falls at or before it; a label without an icon has -1 here and
    // keeps it.
    m_iconAt = kept > iconAt ? iconAt : -1;
    QString shown = text.left(kept);
    if (kept < text.size())
        shown = shown.trimmed() + ellipsis;
    m_layout->clearLayout();
    m_layout->setText(shown);
    if (m_iconAt >= 0) {
        const qreal markWidth = QFontMetricsF(m_layout->font()).horizontalAdvance(noBreakSpace);
        QTextLayout::FormatRange mark;
        mark.start = m_iconAt;
        mark.length = 1;
        mark.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        // Letter spacing is added after the character: a space 4 wide gets 9 more and so fills the
        // icon's 13.
        mark.format.setFontLetterSpacing(placeIconSide - markWidth);
        m_layout->setFormats({mark});
    } else {
        m_layout->clearFormats();
    }
    m_layout->beginLayout();
    qreal y = 0;
    qreal widest = 0;
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    m_layout->endLayout();
    m_size = QSizeF(widest, y);
    // The width check catches the unwrapped single line; the extra 0.5 absorbs rounding in the
    // measured width.
    return m_layout->lineCount() <= maxLines && widest <= width + 0.5;
}

void PlaceIconTextLayout::paint(QPainter& painter, const QRectF& bounds,
                                Qt::Alignment alignment) const
{
    // Turns left and right around for a right-to-left label, unless the alignment is absolute.
    const Qt::Alignment horizontal = QStyle::visualAlignment(m_direction, alignment);
    const qreal top = bounds.top() + (bounds.height() - m_size.height()) / 2;
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        const qreal room = bounds.width() - line.naturalTextWidth();
        qreal shift = 0;
        if (horizontal & Qt::AlignHCenter)
            shift = room / 2;
        else if (horizontal & Qt::AlignRight)
            shift = room;
        // `top` is the same for each line, because draw() adds the line's own position.
        const QPointF origin(bounds.left() + shift, top);
        line.draw(&painter, origin);
        if (m_iconAt < 0 || m_iconAt < line.textStart() ||
            m_iconAt >= line.textStart() + line.textLength() || !m_icon)
            continue;
        // In right-to-left text the cursor moves leftwards, so `b` can be smaller than `a`; the
        // smaller one is the left edge.
        const qreal a = line.cursorToX(m_iconAt);
        const qreal b = line.cursorToX(m_iconAt + 1);
        const qreal left = origin.x() + std::min(a, b) + (std::abs(b - a) - placeIconSide) / 2;
        const qreal baseline = origin.y() + line.y() + line.ascent();
        // With the baseline at 20, the icon reaches from 9 down to 22.
        painter.drawImage(
            QRectF(left, baseline + belowBaseline - placeIconSide, placeIconSide, placeIconSide),
            *m_icon);
    }
}

} // namespace pinwell
