/*
 * Shows cues as a table: a header whose date title is a sort button, and a list view with one
 * floating actions button. The header takes its column positions from CueTableColumns and must be
 * refreshed from outside when the order, the language or the list shown changes. In the view, the
 * hovered row, or else the current one, decides where the actions button goes; pointer, scroll,
 * model, resize and focus changes lead to placeActionsButton(). Clicks and keys end in the select
 * action or in showMenu(), which work with the cue's id.
 */
#include "Pinwell/dashboard/CueTableView.h"

#include "Pinwell/dashboard/AnimatedScroll.h"
#include "Pinwell/dashboard/CueListModel.h"
#include "Pinwell/dashboard/CueRowDelegate.h"
#include "Pinwell/dashboard/CueTableColumns.h"
#include "Pinwell/dashboard/CueViewContext.h"
#include "Pinwell/dashboard/DashboardCueList.h"
#include "Pinwell/dashboard/DashboardState.h"
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Pinwell/dashboard/PaintedControlButton.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/LinkPreviews.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace pinwell {

using namespace cue_painting;

// The date column's title with the sort glyph after it, turned upside down for oldest first,
// at the column's trailing edge; the whole column takes the click. The narrow table's header
// shows the title alone. The button reaches `focusRoom` beyond the column on each side, into the
// gaps, so that its focus ring runs around the title and glyph instead of through them.
class SortHeaderButton : public QAbstractButton {
public:
    static constexpr int focusRoom = 4;

    SortHeaderButton(const LanguageStore& language, QWidget* parent)
        : QAbstractButton(parent), m_language(language)
    {
        setCursor(Qt::PointingHandCursor);
        // Tab reaches the button, but a click does not move the focus to it.
        setFocusPolicy(Qt::TabFocus);
    }
    void setOldestFirst(bool oldest)
    {
        m_oldest = oldest;
        update();
    }
    void setShowsGlyph(bool shows)
    {
        m_showsGlyph = shows;
        update();
    }
    bool showsGlyph() const { return m_showsGlyph; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setLayoutDirection(layoutDirection());
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = PinwellPalette::grey540();
        // The column itself, without the focus room. In a button 68 wide it runs from 4 to 64, the
        // glyph from 53 to 64, and the title ends at 49.
        const QRectF frame = QRectF(rect()).adjusted(focusRoom, 0, -focusRoom, 0);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal glyphRoom = m_showsGlyph ? 4 + 11 : 0;
        const qreal textWidth =
            std::min(lineWidth(m_language, text(), PinwellTextStyle::metadataMedium) + 1,
                     frame.width() - glyphRoom);
        // Trailing edge: the glyph, 4 points, then the title before it.
        const QRectF glyph(frame.right() - 11, frame.center().y() - 5.5, 11, 11);
        const QRectF title(frame.right() - glyphRoom - textWidth, frame.top(), textWidth,
                           frame.height());
        const QRectF whole(rect());
        // Positions are worked out for left to right and mirrored within the whole button, focus
        // room included, just before drawing.
        drawLine(painter, m_language, mirrored(title, whole, rtl), text(),
                 PinwellTextStyle::metadataMedium, color);
        if (m_showsGlyph) {
            const QPointF centre = mirrored(glyph, whole, rtl).center();
            painter.save();
            // The origin moves to the glyph's centre first, so that the half turn flips the glyph
            // in place instead of swinging it across the button.
            painter.translate(centre);
            if (m_oldest)
                painter.rotate(180);
            drawGlyph(painter, Hugeicon::sort, QPointF(0, 0), 11, color);
            painter.restore();
        }
        if (hasFocus())
            controls::drawFocusRing(painter, whole.adjusted(1, 4, -1, -4), 6);
    }

private:
    const LanguageStore& m_language;
    bool m_oldest = false;
    bool m_showsGlyph = true;
};

CueTableHeader::CueTableHeader(const CueViewContext& context, std::function<void()> toggleSort,
                               QWidget* parent)
    : QWidget(parent), m_context(context), m_sort(new SortHeaderButton(context.language, this))
{
    setFixedHeight(32);
    m_sort->setObjectName(QStringLiteral("SortHeaderButton"));
    // A click just runs the callback. The arrow and the tooltip stay as they are until refresh()
    // reads the order from the preferences again.
    connect(m_sort, &QAbstractButton::clicked, this, [toggleSort] { toggleSort(); });
    refresh();
}

// Gives the English key, not the shown text: refresh() translates it and also compares it with
// "Saved" to choose the accessible name.
QString CueTableHeader::dateLabel() const
{
    return QString::fromUtf8(m_context.state.showsRecentlyDeleted() ? "Deleted" : "Saved");
}

void CueTableHeader::refresh()
{
    const LanguageStore& language = m_context.language;
    const bool oldest = m_context.preferences.dashboardSortOrder() == DashboardSortOrder::oldest;
    // The title must be set before placeSortButton() below, which measures the button's text to
    // find its width.
    m_sort->setText(language.lookup(dateLabel()));
    m_sort->setOldestFirst(oldest);
    setPlainToolTip(
        m_sort,
        language.lookup(oldest ? QStringLiteral("Oldest first. Click to sort newest first.")
                               : QStringLiteral("Newest first. Click to sort oldest first.")));
    m_sort->setAccessibleName(language.lookup(dateLabel() == QStringLiteral("Saved")
                                                  ? QStringLiteral("Sort by saved date")
                                                  : QStringLiteral("Deleted")));
    m_sort->setAccessibleDescription(
        language.lookup(oldest ? QStringLiteral("Oldest first") : QStringLiteral("Newest first")));
    placeSortButton();
    update();
}

void CueTableHeader::placeSortButton()
{
    const double width = this->width();
    const std::optional<CueTableColumns> columns = CueTableColumns::forWidth(width);
    // Over the rows' dates, which end one gap before the actions column in either form.
    const int right = int(width) - 12 - 32 - 8;
    // Set before sortButtonWidth() is asked, since the glyph adds 15 points to the title's width
    // there.
    m_sort->setShowsGlyph(columns.has_value());
    const int room = SortHeaderButton::focusRoom;
    // In a header 500 wide, right is 448; a button width of 60 gives a rectangle from 384 to 452,
    // which is 4 points beyond the column on both sides.
    QRect rect(right - sortButtonWidth() - room, 0, sortButtonWidth() + 2 * room, 32);
    // QRect::right() is the last pixel inside, hence the extra 1: the rectangle above has right()
    // 451 and moves to 48, the mirror of 452.
    if (layoutDirection() == Qt::RightToLeft)
        rect.moveLeft(int(width) - rect.right() - 1);
    m_sort->setGeometry(rect);
    // From 270 up to 430 points the title stands without its glyph; below 270 the button is
    // hidden.
    m_sort->setVisible(columns || width >= 270);
}

int CueTableHeader::sortButtonWidth() const
{
    // Rounded up, as is the title's width, so that a fraction of a point does not cut off the last
    // character.
    const int dates = int(std::ceil(m_dates.width(width(), m_context.state.showsRecentlyDeleted(),
                                                  m_context.language, m_context.now())));
    // The column's title (and its glyph, in the wide header), whole, even where the title is
    // longer than the dates (Japanese, German); the status column's title gives way to them.
    const int title = int(std::ceil(lineWidth(m_context.language, m_sort->text(),
                                              PinwellTextStyle::metadataMedium))) +
                      1 + (m_sort->showsGlyph() ? 4 + 11 : 0);
    return std::max(dates, title);
}

// The button is placed by hand, not by a layout, so a new width has to be passed on here.
void CueTableHeader::resizeEvent(QResizeEvent*)
{
    placeSortButton();
}

void CueTableHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setLayoutDirection(layoutDirection());
    const LanguageStore& language = m_context.language;
    const QColor color = PinwellPalette::grey540();
    // Takes left-to-right positions and mirrors the rectangle for right-to-left layouts.
    // QRectF::right() is the true edge, so no extra 1 is needed here, unlike in placeSortButton().
    const auto draw = [&](qreal x, qreal width, const char* english) {
        QRectF rect(x, 0, width, 32);
        if (layoutDirection() == Qt::RightToLeft)
            rect.moveLeft(this->width() - rect.right());
        drawLine(painter, m_context.language, rect, language.lookup(QString::fromUtf8(english)),
                 PinwellTextStyle::metadataMedium, color);
    };
    const std::optional<CueTableColumns> columns = CueTableColumns::forWidth(width());
    if (!columns) {
        // The compact table has a single painted title, across the width less 12 points at either
        // end.
        draw(12, width() - 24, "Cue");
        return;
    }
    qreal x = 12;
    draw(x, columns->title, "Cue");
    x += columns->title + 8;
    draw(x, columns->place, "Place");
    x += columns->place + 8;
    // A reminder width of 0 means the column is absent, so its gap is left out as well and
    // "Status" directly follows "Place".
    if (columns->reminder > 0) {
        draw(x, columns->reminder, "Reminder");
        x += columns->reminder + 8;
    }
    const int dates = int(std::ceil(m_dates.width(width(), m_context.state.showsRecentlyDeleted(),
                                                  m_context.language, m_context.now())));
    // The sort button grows towards this column when its title is wider than the dates. With dates
    // 70 wide and a button width of 90, "Status" keeps 62 of its 82 points; it never goes below 0.
    draw(x, std::max(0, int(columns->status) - std::max(0, sortButtonWidth() - dates)), "Status");
}

CueTableView::CueTableView(const CueViewContext& context, CueListModel* model, CueActions actions,
                           platform::Clock& clock, QWidget* parent)
    : QListView(parent), m_context(context), m_model(model), m_actions(std::move(actions)),
      m_actionsButton(new PaintedControlButton(itemControlHost(*this))),
      m_reveal(new AnimatedScroll(verticalScrollBar(), clock, this))
{
    setObjectName(QStringLiteral("DashboardTable"));
    // Lets the view measure one row and use that size for the rest, so the delegate must give rows
    // the same height.
    setUniformItemSizes(true);
    // No row is ever selected in the view. The current index marks the focused row, and choosing a
    // cue goes through m_actions.select.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    setItemDelegate(new CueRowDelegate(context, this));
    setModel(model);
    // Without tracking, move events would arrive only while a mouse button is held, and the
    // actions button could not follow the pointer.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // The view needs to hear when the pointer leaves the button; see eventFilter().
    m_actionsButton->installEventFilter(this);
    connect(m_actionsButton, &QAbstractButton::clicked, this, [this] {
        // The row may have been removed since the button was placed; the persistent index is then
        // invalid and the click does nothing.
        if (m_buttonRow.isValid())
            showMenu(m_buttonRow,
                     m_actionsButton->mapToGlobal(QPoint(0, m_actionsButton->height())));
    });
    // Each of these changes can move, remove or rename the button's row, so the button is placed
    // and named afresh.
    connect(model, &QAbstractItemModel::modelReset, this, &CueTableView::placeActionsButton);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CueTableView::placeActionsButton);
    connect(model, &QAbstractItemModel::dataChanged, this, &CueTableView::placeActionsButton);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CueTableView::placeActionsButton);
    // The tooltip and the accessible name hold translated text, which is set in
    // placeActionsButton().
    connect(&context.language, &LanguageStore::selectionChanged, this,
            &CueTableView::placeActionsButton);
}

// isVisible() is also false while a parent widget is hidden, so the result is null then too.
QAbstractButton* CueTableView::actionsButton() const
{
    return m_actionsButton->isVisible() ? m_actionsButton : nullptr;
}

// The hovered row wins over the current one. Both are looked up anew on each call, so this can be
// called after any change, and calling it twice does no harm.
void CueTableView::placeActionsButton()
{
    m_buttonRow = m_hovered.isValid() ? m_hovered : QPersistentModelIndex(currentIndex());
    // With neither a hovered nor a current row, or with a row past the model's end, the remembered
    // row is cleared, so that a click has nothing to act on.
    if (!m_buttonRow.isValid() || m_buttonRow.row() >= m_model->rowCount()) {
        m_buttonRow = QPersistentModelIndex();
        m_actionsButton->hide();
        return;
    }
    const Continuation& cue = m_model->cue(m_buttonRow.row());
    const QString label = m_context.language.lookup(QStringLiteral("Cue actions"));
    setPlainToolTip(m_actionsButton, label);
    m_actionsButton->setAccessibleName(
        label + QStringLiteral(": ") +
        rowTitleText(cue, m_context.previews.linkPreview(cue), m_context.language));
    // The rectangle comes from the same function that mouseReleaseEvent() tests against, which
    // keeps the button and the clickable area together.
    placeOverItems(m_actionsButton, *this,
                   CueRowDelegate::actionsButtonRect(visualRect(m_buttonRow),
                                                     layoutDirection() == Qt::RightToLeft)
                       .toAlignedRect());
}

void CueTableView::hideEvent(QHideEvent* event)
{
    QListView::hideEvent(event);
    // The button sits in the host that itemControlHost() returns, so it is hidden explicitly along
    // with the table; showEvent() brings it back.
    m_actionsButton->hide();
}

void CueTableView::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    placeActionsButton();
}

void CueTableView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Moves within one row change nothing. Over empty space the index is invalid, and the button
    // goes back to the current row.
    if (index != m_hovered) {
        m_hovered = index;
        placeActionsButton();
    }
    QListView::mouseMoveEvent(event);
}

void CueTableView::leaveEvent(QEvent* event)
{
    followPointer();
    QListView::leaveEvent(event);
}

// Works from the global cursor position instead of the event, because the leave event may come
// from the table or from the button. A pointer on the button is still inside its row's rectangle,
// so the row stays hovered.
void CueTableView::followPointer()
{
    // The pointer may have left the table for the actions button of the row it is on.
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    const QModelIndex index = viewport()->rect().contains(at) ? indexAt(at) : QModelIndex();
    if (index == m_hovered)
        return;
    m_hovered = index;
    placeActionsButton();
}

bool CueTableView::eventFilter(QObject* watched, QEvent* event)
{
    // The pointer can go from the button straight out of the table, where no mouse move would
    // report it. The event itself is still handed on to the base class.
    if (event->type() == QEvent::Leave && watched == m_actionsButton)
        followPointer();
    return QListView::eventFilter(watched, event);
}

void CueTableView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    placeActionsButton();
}

// Keyboard moves arrive here. While the pointer is on a row, the button stays there in spite of
// the new current row.
void CueTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    placeActionsButton();
}

// A cue that is filtered out or unknown has row -1 and nothing scrolls. The list's row is used
// directly as the model's row, so the two must keep the same order.
void CueTableView::scrollToCue(const QUuid& id, bool animated)
{
    const qsizetype row = m_context.list.visibleRow(id);
    if (row >= 0)
        m_reveal->reveal(*this, m_model->index(int(row)), animated);
}

void CueTableView::showMenu(const QModelIndex& index, const QPoint& globalPos)
{
    // popup() returns at once, and rows may change while the menu is open. The menu is therefore
    // given the cue's id, not its row.
    const QUuid id = m_model->cue(index.row()).id;
    const bool deleted = m_context.list.recoveryDeletedAt(id).has_value();
    cueActionsMenu(this, m_context.language, deleted, id, m_actions)->popup(globalPos);
}

void CueTableView::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !index.isValid())
        return;
    // A release in the actions area opens the menu instead of selecting the cue. Releases of other
    // mouse buttons have already been left to the base class.
    if (CueRowDelegate::actionsButtonRect(visualRect(index), layoutDirection() == Qt::RightToLeft)
            .contains(event->position())) {
        showMenu(index, event->globalPosition().toPoint());
        return;
    }
    m_actions.select(m_model->cue(index.row()).id);
}

void CueTableView::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard (the Menu key, Shift+F10) the menu is the focused row's, at the row.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // With no focused row the key opens nothing, wherever the pointer is.
        if (currentIndex().isValid())
            showMenu(currentIndex(), viewport()->mapToGlobal(visualRect(currentIndex()).center()));
        return;
    }
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid())
        showMenu(index, event->globalPos());
}

void CueTableView::keyPressEvent(QKeyEvent* event)
{
    // Enter selects the focused cue and stops here. Other keys, and Enter without a focused row,
    // go to the base class, whose arrow keys move the current index.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        m_actions.select(m_model->cue(currentIndex().row()).id);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace pinwell
