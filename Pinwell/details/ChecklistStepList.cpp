/*
 * Shows a checklist as a list view that is as tall as its rows and never scrolls itself.
 * `setItems` swaps the model's steps whole, then `contentChanged` drops the measured heights and
 * asks for a new layout. The delegate's row sizes and the widget's own height both come from
 * `heightsAt`, so the rows fill the widget exactly. Clicks and keys do not change a step here:
 * they call `onToggle` or `onToggleSkipped` with its id, and the owner answers with a new
 * `setItems`.
 */
#include "Pinwell/details/ChecklistStepList.h"

#include "Pinwell/details/ChecklistStepAccessibility.h"
#include "Pinwell/details/CueFacts.h"
#include "Pinwell/ui-kit/ChecklistItemMark.h"
#include "Pinwell/ui-kit/PinwellMenuStyle.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/TextDirection.h"

#include <QAbstractListModel>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

namespace pinwell {

namespace {

constexpr int markSide = int(ChecklistItemMark::side);
// Lowers the mark a little from the row's top; a row is never lower than this and the mark
// together.
constexpr int markTop = 2;

bool struck(const ChecklistItem& item)
{
    // A step whose `skipped` holds no value counts as not skipped.
    return item.isComplete || item.skipped.value_or(false);
}

QFont rowFont(bool struckThrough, const LanguageStore& language)
{
    QFont font = windowTextFont(PinwellTextStyle::body, std::nullopt, language);
    font.setStrikeOut(struckThrough);
    return font;
}

// For measuring only. Word wrap must stay the same as in the delegate's `paint`, or the painted
// lines would not fit the measured height.
constexpr int textFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

} // namespace

// Serves the steps to the view and to the accessibility boxes. Rows report a check state and call
// themselves checkable, but there is no `setData`: a step changes only when `reset` brings new
// steps.
class ChecklistStepModel : public QAbstractListModel {
public:
    explicit ChecklistStepModel(const LanguageStore& language, QObject* parent)
        : QAbstractListModel(parent), m_language(language)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(items.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= items.size())
            return {};
        const ChecklistItem& item = items[index.row()];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return item.text; // read without the "not needed" ending, which is the value
        case Qt::AccessibleDescriptionRole:
            // With the hint "Toggles this checklist item", a ticked step reads in English
            // "Complete. Toggles this checklist item"; without a hint the state stands alone, with
            // no full stop.
            return value(item) + (hint.isEmpty() ? QString() : QStringLiteral(". ") + hint);
        case Qt::CheckStateRole:
            // Read by screen readers as the row's checked state.
            return item.isComplete ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                               : Qt::NoItemFlags;
    }
    QString value(const ChecklistItem& item) const
    {
        // Skipped wins over complete: a step that is both reads as not needed, while its check
        // state stays checked.
        if (item.skipped.value_or(false))
            return m_language.lookup(QStringLiteral("Not needed this time"));
        return m_language.lookup(item.isComplete ? QStringLiteral("Complete")
                                                 : QStringLiteral("Not complete"));
    }
    void reset(const QList<ChecklistItem>& next)
    {
        // The pair tells the view to forget its old rows, and its end signal makes the
        // accessibility boxes go as well.
        beginResetModel();
        items = next;
        endResetModel();
    }

    QList<ChecklistItem> items;
    QString hint;

private:
    const LanguageStore& m_language;
};

namespace {

class ChecklistStepDelegate : public QStyledItemDelegate {
public:
    ChecklistStepDelegate(const ChecklistStepList& list, const LanguageStore& language,
                          ChecklistStepList::Spacing spacing)
        : QStyledItemDelegate(const_cast<ChecklistStepList*>(&list)), m_list(list),
          m_language(language), m_spacing(spacing)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // Takes the height from the list's own measurements, so the laid out rows add up to what
        // `heightForWidth` promised.
        return {m_list.viewport()->width(), m_list.rowHeight(index.row())};
    }

    // A click anywhere on the row toggles the step through the list, never through the check
    // state the row reports.
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                     const QModelIndex&) override
    {
        return false;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const ChecklistItem& item = m_list.items()[index.row()];
        const bool rtl = option.direction == Qt::RightToLeft;
        const bool enabled = option.state & QStyle::State_Enabled;
        const QRect row = option.rect;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // `QRect::right()` is one less than the true edge: a row 300 wide from 0 gives 299, and
        // adding 1 puts the mark's right side at 300.
        const QRectF mark(rtl ? row.right() + 1 - markSide : row.left(), row.top() + markTop,
                          markSide, markSide);
        m_mark.paint(*painter, mark, item.isComplete,
                     item.isComplete ? PinwellPalette::grey950() : PinwellPalette::grey540());
        const int textLeft = markSide + m_spacing.label;
        // From right to left the text starts at the row's left and ends one label gap before the
        // mark. Its width is reckoned as in `heightsAt`, so lines break where they were measured.
        QRect text(row.left() + (rtl ? 0 : textLeft), row.top(),
                   std::max(1, row.width() - textLeft), row.height());
        painter->setFont(rowFont(struck(item), m_language));
        painter->setPen(enabled ? PinwellPalette::grey950() : PinwellPalette::grey600());
        drawOwnDirectionText(*painter, text, Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeading,
                             checklistStepText(item, m_language), option.direction);
        if (option.state & QStyle::State_HasFocus && m_list.hasFocus()) {
            painter->setPen(QPen(PinwellPalette::whiteAlpha12(), 1));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(row).adjusted(-2.5, -1.5, 2.5, -m_spacing.row + 1.5), 4,
                                     4);
        }
        painter->restore();
    }

private:
    const ChecklistStepList& m_list;
    const LanguageStore& m_language;
    ChecklistStepList::Spacing m_spacing;
    ChecklistItemMark m_mark;
};

} // namespace

ChecklistStepList::ChecklistStepList(LanguageStore& language, Spacing spacing, QWidget* parent)
    : QListView(parent), m_language(language), m_spacing(spacing),
      m_model(new ChecklistStepModel(language, this))
{
    // Must come before `describeChecklistSteps` below, which connects to the model.
    setModel(m_model);
    setItemDelegate(new ChecklistStepDelegate(*this, language, spacing));
    setFrameShape(QFrame::NoFrame);
    // The list is given its whole height, so the page around it does the scrolling.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setResizeMode(QListView::Adjust);
    // Each row wraps to its own number of lines, so the view must ask for every row's size.
    setUniformItemSizes(false);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Tells layouts that a narrower list needs more height, as its text wraps onto more lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (onToggle && index.isValid())
            onToggle(items()[index.row()].id);
    });
    // Another language can change both the font and the ending of skipped steps, so the measured
    // heights no longer hold.
    connect(&language, &LanguageStore::selectionChanged, this, &ChecklistStepList::contentChanged);
    describeChecklistSteps(this);
}

ChecklistStepList::~ChecklistStepList() = default;

void ChecklistStepList::setItems(const QList<ChecklistItem>& items)
{
    // Equal steps leave the view alone, which keeps its current row and the accessibility boxes.
    if (items == m_model->items)
        return;
    m_model->reset(items);
    contentChanged();
}

const QList<ChecklistItem>& ChecklistStepList::items() const
{
    // A reference into the model: the next `setItems` changes what it shows, so copy a step that
    // must outlive that.
    return m_model->items;
}

void ChecklistStepList::setHint(const QString& hint)
{
    // Needs no new layout, as the hint appears only in the accessible description, which is put
    // together at each question.
    m_model->hint = hint;
}

void ChecklistStepList::contentChanged()
{
    // The cache is keyed by width alone, so whatever changes the steps, font or language must pass
    // through here; -1 marks it as empty.
    m_heightsWidth = -1;
    updateGeometry();
    scheduleDelayedItemsLayout();
    viewport()->update();
}

QString ChecklistStepList::shownText(int row) const
{
    return checklistStepText(items()[row], m_language);
}

bool ChecklistStepList::isStruckThrough(int row) const
{
    return struck(items()[row]);
}

QString ChecklistStepList::accessibleValue(int row) const
{
    return m_model->value(items()[row]);
}

const std::vector<int>& ChecklistStepList::heightsAt(int width) const
{
    // Holds the heights for one width only. Asking at another width measures all rows again and
    // overwrites the vector that earlier callers were given a reference to.
    if (width == m_heightsWidth)
        return m_heights;
    m_heightsWidth = width;
    m_heights.clear();
    m_heights.reserve(items().size());
    // Stays at 1 or more, so a list narrower than its mark still measures with a usable width.
    const int textWidth = std::max(1, width - markSide - m_spacing.label);
    const QFontMetrics plain(rowFont(false, m_language));
    const QFontMetrics struckMetrics(rowFont(true, m_language));
    for (int i = 0; i < items().size(); ++i) {
        const ChecklistItem& item = items()[i];
        const QFontMetrics& metrics = struck(item) ? struckMetrics : plain;
        const int text = metrics
                             .boundingRect(QRect(0, 0, textWidth, 1 << 20), textFlags,
                                           checklistStepText(item, m_language))
                             .height();
        const bool last = i == items().size() - 1;
        // Every row but the last carries the gap below it. With a gap of 9, two steps whose texts
        // are 40 and 60 high, both taller than the mark, give 49 and 60, so 109 in all.
        m_heights.push_back(std::max(text, markSide + markTop) + (last ? 0 : m_spacing.row));
    }
    return m_heights;
}

int ChecklistStepList::rowHeight(int row) const
{
    const std::vector<int>& heights = heightsAt(viewport()->width());
    // The check also covers a row asked for while the cache still holds the heights of a shorter
    // list, between the model's reset and `contentChanged`.
    return row >= 0 && row < int(heights.size()) ? heights[row] : 0;
}

int ChecklistStepList::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    int total = 0;
    // The rows get only the width inside the margins, so the margins come off before measuring and
    // their height is added back after it.
    for (int height : heightsAt(width - margins.left() - margins.right()))
        total += height;
    return total + margins.top() + margins.bottom();
}

QSize ChecklistStepList::sizeHint() const
{
    // The floor of 200 keeps a list that has no real width yet from wrapping into a very tall
    // column.
    const int width = std::max(this->width(), 200);
    return {width, heightForWidth(width)};
}

QSize ChecklistStepList::minimumSizeHint() const
{
    // The least height is the full height at this width: with its scroll bars off, a squeezed list
    // would cut off its last rows.
    return {markSide * 4, heightForWidth(std::max(width(), markSide * 4))};
}

void ChecklistStepList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Rows wrap anew at the new width; the page gives the list its new height.
    updateGeometry();
}

QMenu* ChecklistStepList::openContextMenu(int row, const QPoint& globalPos)
{
    if (row < 0 || row >= items().size())
        return nullptr;
    // Shown without a nested event loop: the list may change while the menu is up.
    auto* menu = new QMenu(this);
    applyPinwellMenuStyle(menu, m_language);
    // The menu deletes itself on closing, so the returned pointer must not be used after that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const ChecklistItem& item = items()[row];
    QAction* action = menu->addAction(m_language.lookup(item.skipped.value_or(false)
                                                            ? QStringLiteral("Include this step")
                                                            : QStringLiteral("Skip this step")));
    action->setEnabled(isEnabled());
    // Keeps the id and not the row, since by the time the entry is chosen the steps may have been
    // replaced and the row may mean another step.
    connect(action, &QAction::triggered, this, [this, id = item.id] {
        if (onToggleSkipped)
            onToggleSkipped(id);
    });
    menu->popup(globalPos);
    return menu;
}

void ChecklistStepList::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(viewport()->mapFrom(this, event->pos()));
    if (index.isValid())
        openContextMenu(index.row(), event->globalPos());
}

void ChecklistStepList::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                       event->key() == Qt::Key_Enter;
    if (press && current.isValid() && event->modifiers() == Qt::NoModifier) {
        if (onToggle)
            onToggle(items()[current.row()].id);
        // The key counts as handled even without a callback. Other keys, the arrows among them, go
        // on to the view, which moves the current row.
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace pinwell
