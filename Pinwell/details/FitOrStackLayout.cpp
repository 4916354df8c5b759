#include "Pinwell/details/FitOrStackLayout.h"

#include <QStyle>
#include <QWidget>

namespace pinwell {

FitOrStackLayout::FitOrStackLayout(int rowSpacing, int stackSpacing, QWidget* parent)
    : QLayout(parent), m_rowSpacing(rowSpacing), m_stackSpacing(stackSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FitOrStackLayout::~FitOrStackLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FitOrStackLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* FitOrStackLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

QList<QLayoutItem*> FitOrStackLayout::visibleItems() const
{
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty())
            shown.append(item);
    return shown;
}

namespace {

// The item's size hint as it is now. The layout's own items keep the hint they read last until
// their widget calls updateGeometry, which a button whose font is settled later does not.
QSize hintOf(QLayoutItem* item)
{
    if (QWidget* widget = item->widget())
        return QWidgetItem(widget).sizeHint();
    return item->sizeHint();
}

QSize rowSize(const QList<QLayoutItem*>& items, int spacing)
{
    QSize size;
    for (QLayoutItem* item : items) {
        const QSize hint = hintOf(item);
        size.rwidth() += hint.width();
        size.rheight() = std::max(size.height(), hint.height());
    }
    size.rwidth() += spacing * std::max(0, int(items.size()) - 1);
    return size;
}

// The size of `item` in a stack `width` wide: its natural width at most, and the height it needs
// at that width (an item that stacks its own content grows taller when narrowed).
QSize stackedSize(QLayoutItem* item, int width)
{
    const QSize hint = hintOf(item);
    const int shown = std::max(1, std::min(hint.width(), width));
    return {shown, item->hasHeightForWidth() ? item->heightForWidth(shown) : hint.height()};
}

QSize stackSize(const QList<QLayoutItem*>& items, int spacing, int width)
{
    QSize size;
    for (QLayoutItem* item : items) {
        const QSize stacked = stackedSize(item, width);
        size.rwidth() = std::max(size.width(), stacked.width());
        size.rheight() += stacked.height();
    }
    size.rheight() += spacing * std::max(0, int(items.size()) - 1);
    return size;
}

} // namespace

bool FitOrStackLayout::fitsInRow(int width) const
{
    const QMargins margins = contentsMargins();
    return rowSize(visibleItems(), m_rowSpacing).width() <=
           width - margins.left() - margins.right();
}

QSize FitOrStackLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return rowSize(visibleItems(), m_rowSpacing) +
           QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FitOrStackLayout::minimumSize() const
{
    // As narrow as its widest item; as low as its row. The height it needs at a given width,
    // stacked or not, is its height for that width, which the layouts around it ask for.
    const QMargins margins = contentsMargins();
    int width = 0;
    for (QLayoutItem* item : visibleItems())
        width = std::max(width, item->minimumSize().width());
    return QSize(width, rowSize(visibleItems(), m_rowSpacing).height()) +
           QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int FitOrStackLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const QList<QLayoutItem*> items = visibleItems();
    const int inner =
        fitsInRow(width)
            ? rowSize(items, m_rowSpacing).height()
            : stackSize(items, m_stackSpacing, width - margins.left() - margins.right()).height();
    return inner + margins.top() + margins.bottom();
}

void FitOrStackLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const QList<QLayoutItem*> items = visibleItems();
    const bool row = fitsInRow(rect.width());
    const int rowHeight = rowSize(items, m_rowSpacing).height();
    const Qt::LayoutDirection direction =
        parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
    int x = inner.left();
    int y = inner.top();
    for (QLayoutItem* item : items) {
        QSize hint = hintOf(item).boundedTo(inner.size().expandedTo(QSize(1, 1)));
        QRect place;
        if (!row)
            hint = stackedSize(item, inner.width());
        if (row) {
            if (m_lastAtTrailingEdge && item == items.last() && items.size() > 1)
                x = std::max(x, inner.right() + 1 - hint.width());
            place = QRect(x, inner.top() + (rowHeight - hint.height()) / 2, hint.width(),
                          hint.height());
            x += hint.width() + m_rowSpacing;
        } else {
            place = QRect(inner.left(), y, hint.width(), hint.height());
            y += hint.height() + m_stackSpacing;
        }
        item->setGeometry(QStyle::visualRect(direction, inner, place));
    }
}

} // namespace pinwell
