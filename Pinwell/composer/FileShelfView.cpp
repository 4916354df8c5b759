/*
 * Builds the shelf panel (header, tile grid with its empty state, footer) and carries out what
 * tiles, menus and shortcuts ask for. The store owns the items; selection and keyboard focus are
 * held here as ids, so they survive rows moving, and refresh() turns them into texts, menu entries
 * and the grid's selection. When the store changes, the item model's reset first lets leaving
 * tiles be pictured, then itemsChanged() starts the arrivals; one timer drives both animations,
 * and the grid reads their state back through its actions. Dragging out and revealing wait on file
 * work, so they check that the view still exists before touching it again.
 */
#include "Pinwell/composer/FileShelfView.h"

#include "Pinwell/composer/FileFacts.h"
#include "Pinwell/composer/FileShelfGrid.h"
#include "Pinwell/composer/FileShelfItems.h"
#include "Pinwell/composer/ShelfMotion.h"
#include "Pinwell/details/FilePreviewPanelHost.h"
#include "Pinwell/details/FileReferenceRelink.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/services/FileBookmarkService.h"
#include "Pinwell/storage/FileShelfStore.h"
#include "Pinwell/ui-kit/AccessibilityHiding.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/MotionPreference.h"
#include "Pinwell/ui-kit/PinwellIconButton.h"
#include "Pinwell/ui-kit/PinwellMenuStyle.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QApplication>
#include <QDrag>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>

namespace pinwell {
namespace {

// Plain text keeps a translation or an error message from being read as markup if it contains
// angle brackets.
QLabel* shelfLabel(QWidget* parent, PinwellTextStyle style, const QColor& colour,
                   const LanguageStore& language, std::optional<qreal> size = std::nullopt)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    pinwellWindowText(label, style, colour, size, language);
    return label;
}

} // namespace

FileShelfView::FileShelfView(LanguageStore& language, FileShelfStore& store, NotchViewModel& model,
                             FileFacts& facts, QWidget* parent)
    : QWidget(parent), m_language(language), m_store(store), m_model(model), m_facts(facts),
      m_items(new FileShelfItems(store, facts, language, this)),
      m_grid(new FileShelfGrid(*m_items, this)), m_gridArea(new QWidget(this)),
      m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("fileShelf"));
    applyPinwellMenuStyle(m_menu, m_language);
    setLayoutDirection(language.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildHeader(column);

    auto* layers = new QStackedLayout(m_gridArea);
    // StackAll keeps both layers shown at once. The empty row is raised above the grid further
    // down, and lets the mouse through so that it does not swallow events over the tiles.
    layers->setStackingMode(QStackedLayout::StackAll);
    m_emptyRow = new QWidget(m_gridArea);
    m_emptyRow->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* emptyLayout = new QHBoxLayout(m_emptyRow);
    emptyLayout->setSpacing(12);
    emptyLayout->addStretch(1);
    auto* emptyIcon = new HugeiconView(Hugeicon::file, HugeiconSize::card, 24, m_emptyRow);
    emptyIcon->setColor(PinwellPalette::grey(0.6));
    emptyLayout->addWidget(emptyIcon);
    m_empty = shelfLabel(m_emptyRow, PinwellTextStyle::metadata, PinwellPalette::grey(0.6),
                         m_language, 12);
    m_empty->setObjectName(QStringLiteral("shelfEmptyText"));
    m_empty->setWordWrap(true);
    emptyLayout->addWidget(m_empty, 0);
    emptyLayout->addStretch(1);
    layers->addWidget(m_emptyRow);
    layers->addWidget(m_grid);
    m_emptyRow->raise();
    column->addWidget(m_gridArea);
    buildFooter(column);

    auto& actions = m_grid->actions();
    actions.select = [this](QUuid id, bool extending) { select(id, extending); };
    actions.selectAll = [this] { selectAll(); };
    // The grid's own layout width goes along so that Up and Down step by the same column count the
    // tiles are laid out in.
    actions.move = [this](int key, QUuid id) { moveFocus(key, id, m_grid->layoutWidth()); };
    actions.preview = [this](QUuid id) { preview(id); };
    actions.removeSelection = [this] { removeSelection(); };
    actions.escape = [this] { m_model.drafts().setShowsFileShelf(false); };
    actions.contextMenu = [this](QUuid id, QPoint at) {
        QMenu* menu = makeTileMenu(id);
        // popup() returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    };
    actions.dragOut = [this](QUuid id) { dragOut(id); };
    actions.isSelected = [this](QUuid id) { return m_selection.contains(id); };
    actions.keyboardFocus = [this] { return m_keyboardFocus; };
    actions.arrival = [this](QUuid id) { return arrival(id); };
    actions.departures = [this] { return departures(); };
    // The tiles that are about to go are kept as they look, to be drawn on their way out.
    connect(m_items, &QAbstractItemModel::modelAboutToBeReset, this,
            &FileShelfView::keepDepartingTiles);
    // Items already on the shelf count as shown from the start; without this the first store
    // change would animate every one of them as an arrival.
    for (const FileAttachment& item : store.items())
        m_shownIDs.insert(item.id);

    // The item model connected to this same signal in its own constructor, and Qt calls slots in
    // the order they were connected. So the model holds the new rows by the time itemsChanged()
    // runs, and refresh() can look ids up in it.
    connect(&store, &FileShelfStore::itemsChanged, this, &FileShelfView::itemsChanged);
    connect(&model.drafts(), &ComposerDrafts::fileShelfArrivalIDsChanged, this,
            &FileShelfView::markDropArrivals);
    connect(&store, &FileShelfStore::errorChanged, this, &FileShelfView::refresh);
    connect(&model.drafts(), &ComposerDrafts::fileShelfViewportHeightChanged, this,
            &FileShelfView::refresh);
    // The two drafts decide only whether "Attach to cue" is enabled, so rebuilding the menu is
    // enough and the rest of the shelf is left alone.
    connect(&model.drafts(), &ComposerDrafts::fileDraftURLChanged, this,
            &FileShelfView::updateMenu);
    connect(&model.drafts(), &ComposerDrafts::fileMessageDraftChanged, this,
            &FileShelfView::updateMenu);
    connect(&language, &LanguageStore::selectionChanged, this, [this] {
        setLayoutDirection(m_language.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        m_back->setGlyph(
            image(m_language.isRightToLeft() ? Hugeicon::nextCue : Hugeicon::previousCue));
        refresh();
    });
    // Comes last because refresh() touches the labels, the buttons, the menu and the grid, which
    // must all exist by then.
    refresh();
}

FileShelfView::~FileShelfView() = default;

void FileShelfView::buildHeader(QVBoxLayout* column)
{
    auto* header = new QWidget(this);
    header->setFixedHeight(32);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The back arrow points toward the start of the line, so it turns with the writing.
    m_back = new PinwellIconButton(
        m_language, m_model.clock(),
        image(m_language.isRightToLeft() ? Hugeicon::nextCue : Hugeicon::previousCue),
        QStringLiteral("Back to cue"), [this] { m_model.drafts().setShowsFileShelf(false); },
        header);
    m_back->setObjectName(QStringLiteral("shelfBack"));
    m_back->setFixedSize(28, 28);
    row->addWidget(m_back);
    m_title = shelfLabel(header, PinwellTextStyle::strong, PinwellPalette::grey950(), m_language);
    row->addWidget(m_title);
    m_count = shelfLabel(header, PinwellTextStyle::metadata, PinwellPalette::grey(0.6), m_language);
    m_count->setObjectName(QStringLiteral("shelfCount"));
    row->addWidget(m_count);
    row->addStretch(1);
    m_more = new PinwellIconButton(m_language, m_model.clock(), image(Hugeicon::more),
                                   QStringLiteral("File shelf"), {}, header);
    m_more->setObjectName(QStringLiteral("shelfActions"));
    m_more->setFixedSize(24, 28);
    // The kit's button hangs the menu from its leading edge, in either direction.
    connect(m_menu, &QMenu::aboutToShow, this, &FileShelfView::updateMenu);
    m_more->setMenu(m_menu);
    row->addWidget(m_more);
    m_close = new PinwellIconButton(
        m_language, m_model.clock(), image(Hugeicon::close), QStringLiteral("Close"),
        [this] { m_model.dismiss(); }, header);
    m_close->setObjectName(QStringLiteral("shelfClose"));
    m_close->setFixedSize(28, 28);
    row->addWidget(m_close);
    // Plain buttons: the glyph alone, with nothing coming in under the pointer.
    for (PinwellIconButton* button : {m_back, m_more, m_close})
        button->setLook(PinwellIconButton::Look::plain(button->look()));
    column->addWidget(header);
    column->addSpacing(12);
}

void FileShelfView::buildFooter(QVBoxLayout* column)
{
    column->addSpacing(8);
    auto* footer = new QWidget(this);
    footer->setFixedHeight(16);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_footer =
        shelfLabel(footer, PinwellTextStyle::metadata, PinwellPalette::grey(0.6), m_language, 11);
    m_footer->setObjectName(QStringLiteral("shelfFooter"));
    // With an ignored width a long error text cannot widen the shelf. The label takes whatever
    // room the button leaves, and refresh() puts the whole text in its tooltip.
    m_footer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_footer, 1);
    m_selectAllButton = new QPushButton(footer);
    m_selectAllButton->setObjectName(QStringLiteral("shelfSelectAll"));
    m_selectAllButton->setFlat(true);
    m_selectAllButton->setCursor(Qt::PointingHandCursor);
    pinwellWindowText(m_selectAllButton, PinwellTextStyle::metadata, PinwellPalette::grey(0.88), 11,
                      m_language);
    m_selectAllButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
    connect(m_selectAllButton, &QPushButton::clicked, this, &FileShelfView::selectAll);
    row->addWidget(m_selectAllButton);
    auto* shortcut = new QShortcut(QKeySequence::SelectAll, this);
    // Works while the focus is on the shelf or any widget inside it, and leaves the key
    // combination to others elsewhere in the window.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
        if (!m_store.items().isEmpty())
            selectAll();
    });
    column->addWidget(footer);
}

// The new ids are compared with m_shownIDs before it is overwritten, or nothing would ever count
// as added. With A and B shown and B and C now in the store, A leaves the selection and only C
// gets an arrival.
void FileShelfView::itemsChanged()
{
    QSet<QUuid> ids;
    for (const FileAttachment& item : m_store.items())
        ids.insert(item.id);
    pruneSelection(ids);
    startArrivals(ids - m_shownIDs);
    m_shownIDs = ids;
    refresh();
}

// Items added together share one start time and come in together. An item is marked as dropped
// here only if the drafts already name it; when the names come later, markDropArrivals() adds the
// mark. With reduced motion no tile is marked, so all of them fade.
void FileShelfView::startArrivals(const QSet<QUuid>& added)
{
    if (added.isEmpty())
        return;
    const bool reduce = systemReducesMotion();
    const auto now = m_model.clock().monotonic();
    const QPointF origin = dropOrigin();
    for (const QUuid& id : added) {
        const bool fromDrop = !reduce && m_model.drafts().fileShelfArrivalIDs().contains(id);
        m_arrivals.insert(id, {now, ShelfMotion::duration(reduce), fromDrop, origin});
    }
    startFrames();
}

// Runs just before the item model resets. At that moment the store already has the new list while
// m_items and the grid still have the old one, so the difference between them is what leaves, and
// tileRect() still gives the old places. Tiles scrolled out of view are skipped, as their going
// would not be seen.
void FileShelfView::keepDepartingTiles()
{
    if (!isVisible())
        return;
    QSet<QUuid> staying;
    for (const FileAttachment& item : m_store.items())
        staying.insert(item.id);
    const bool reduce = systemReducesMotion();
    const auto now = m_model.clock().monotonic();
    const QRect shown = m_grid->viewport()->rect();
    for (const FileAttachment& item : m_items->items()) {
        const QRect rect = m_grid->tileRect(item.id);
        if (staying.contains(item.id) || !rect.intersects(shown))
            continue;
        // The picture is taken from the viewport itself, so a selected tile goes out with its
        // selection showing.
        m_departures.append({m_grid->viewport()->grab(rect), rect, now, reduce});
    }
    if (!m_departures.isEmpty())
        startFrames();
}

void FileShelfView::startFrames()
{
    using namespace std::chrono_literals;
    // The timer is made on first use and shared by arrivals and departures. If it is already
    // running, new entries join it without a restart, since each entry keeps its own start time. A
    // 16 ms interval gives about 60 frames a second.
    if (!m_frames) {
        m_frames = m_model.clock().makeTimer();
        m_frames->onTimeout = [this] { stepArrivals(); };
    }
    if (!m_frames->isActive())
        m_frames->start(16ms);
}

// Progress comes from the clock at the moment of painting rather than from a count of frames, so a
// late frame shows the right stage instead of falling behind. Finished entries are removed in
// stepArrivals(), not here.
QList<ShelfDeparture> FileShelfView::departures() const
{
    QList<ShelfDeparture> shown;
    const auto now = m_model.clock().monotonic();
    for (const Departure& d : m_departures) {
        const double elapsed = std::chrono::duration<double>(now - d.start).count();
        shown.append({d.picture, d.rect, ShelfMotion::progress(elapsed, d.reduced), d.reduced});
    }
    return shown;
}

QPointF FileShelfView::dropOrigin() const
{
    // The drop point is measured on the composer, the surface that took the drop.
    const QPoint drop = m_model.drafts().fileShelfDropPoint().toPoint();
    // mapFrom() needs an ancestor of the viewport. The parent is one, and so is the shelf itself,
    // which serves when there is no parent.
    return parentWidget() ? m_grid->viewport()->mapFrom(parentWidget(), drop)
                          : m_grid->viewport()->mapFrom(this, drop);
}

void FileShelfView::markDropArrivals()
{
    // The controller names the dropped items once the store has taken them.
    if (systemReducesMotion())
        return;
    // Only arrivals still running are changed; a tile already in place stays put. The start time
    // is kept, so a tile that has begun to fade in carries on from the same moment, now growing
    // from the drop point.
    const QPointF origin = dropOrigin();
    for (const QUuid& id : m_model.drafts().fileShelfArrivalIDs()) {
        const auto found = m_arrivals.find(id);
        if (found != m_arrivals.end()) {
            found->fromDrop = true;
            found->origin = origin;
        }
    }
}

// One tick of the animation timer: entries whose time is up are dropped, and the timer stops once
// both lists are empty. The repaint is asked for even on that last tick, or the final frame would
// leave a tile short of its place or a departed one still faintly drawn.
void FileShelfView::stepArrivals()
{
    const auto now = m_model.clock().monotonic();
    m_arrivals.removeIf(
        [&](auto entry) { return now - entry.value().start >= entry.value().duration; });
    m_departures.removeIf(
        [&](const Departure& d) { return now - d.start >= ShelfMotion::duration(d.reduced); });
    if (m_arrivals.isEmpty() && m_departures.isEmpty())
        m_frames->stop();
    m_grid->viewport()->update();
}

// No value means that the tile simply stands in its place, either because it never arrived in this
// view or because its time is up.
std::optional<ShelfArrival> FileShelfView::arrival(const QUuid& id) const
{
    const auto found = m_arrivals.constFind(id);
    if (found == m_arrivals.constEnd())
        return std::nullopt;
    const double elapsed =
        std::chrono::duration<double>(m_model.clock().monotonic() - found->start).count();
    // The plain share of time passed, used only to tell the end. With a duration of 200 ms, 50 ms
    // gives 0.25, and 200 ms or more gives 1 and so no arrival. The progress that is drawn comes
    // from ShelfMotion.
    const double linear =
        std::clamp(elapsed / std::chrono::duration<double>(found->duration).count(), 0.0, 1.0);
    if (linear >= 1)
        return std::nullopt;
    // The entry keeps no flag for reduced motion; its stored duration tells. A preference switched
    // midway therefore does not alter an arrival already running, but the full and reduced
    // durations must stay different for this to work.
    const bool reduced = found->duration == ShelfMotion::reducedDuration;
    return ShelfArrival{ShelfMotion::progress(elapsed, reduced), found->fromDrop, found->origin};
}

// Brings the whole panel in line with the store, the selection, the drafts and the language. It
// works everything out afresh and keeps no state of its own, so any operation can simply call it
// at the end.
void FileShelfView::refresh()
{
    const int total = int(m_store.items().size());
    const bool empty = total == 0;
    m_title->setText(m_language.lookup(QStringLiteral("File shelf")));
    QString count = localizedDigits(total, 1, m_language);
    // With 3 of 12 items selected this reads "3 / 12", and with none selected just "12", in the
    // digits of the chosen language.
    if (!m_selection.isEmpty())
        count = localizedDigits(m_selection.size(), 1, m_language) + QStringLiteral(" / ") + count;
    m_count->setText(count);
    m_empty->setText(m_language.lookup(QStringLiteral(
        "Drop files or folders from the file manager here. Drag them out when you need them.")));
    m_emptyRow->setVisible(empty);
    // An empty grid takes no clicks and is not announced: the empty state speaks for it.
    m_grid->setAttribute(Qt::WA_TransparentForMouseEvents, empty);
    setHiddenFromAccessibility(m_grid, empty);
    m_grid->setAccessibleName(m_language.lookup(QStringLiteral("File shelf")));
    m_grid->setAccessibleDescription(QString());
    m_grid->setVisible(true);
    // While the store holds an error it takes the place of the usual hint, and it passes through
    // the translation in the same way.
    const QString footer = m_language.lookup(m_store.error().value_or(
        QStringLiteral("Drop files here. Originals stay where they are.")));
    m_footer->setText(footer);
    setPlainToolTip(m_footer, footer);
    m_selectAllButton->setText(m_language.lookup(QStringLiteral("Select all")));
    m_selectAllButton->setVisible(!empty);
    m_gridArea->setFixedHeight(int(std::round(m_model.drafts().fileShelfViewportHeight())));
    updateMenu();
    // Assistive technology reads the selection from the view's own selection model.
    QItemSelection selected;
    // Ids become rows here, and an id the model does not have is passed over.
    for (const QUuid& id : std::as_const(m_selection))
        if (const int row = m_items->rowOf(id); row >= 0)
            selected.select(m_items->index(row), m_items->index(row));
    // A selection that already matches is left alone, so its listeners are not told of it again.
    if (m_grid->selectionModel()->selection() != selected)
        m_grid->selectionModel()->select(selected, QItemSelectionModel::ClearAndSelect);
    m_grid->viewport()->update();
}

// Either draft is enough to block attaching. Both the header menu and the tile menus ask here, so
// the rule stays the same in the two places.
bool FileShelfView::attachDisabled() const
{
    return m_model.drafts().fileDraftURL().has_value() ||
           !m_model.drafts().fileMessageDraft().isEmpty();
}

// The menu is rebuilt from nothing each time. clear() deletes the actions the menu owns and their
// connections with them, so repeated calls do not pile up entries or slots.
void FileShelfView::updateMenu()
{
    m_menu->clear();
    const bool empty = m_store.items().isEmpty();
    auto add = [this](const char* english, bool enabled, auto slot) {
        QAction* action = m_menu->addAction(m_language.lookup(QString::fromUtf8(english)));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    add("Select all", !empty, [this] { selectAll(); });
    add("Attach to cue", !m_selection.isEmpty() && !attachDisabled(),
        [this] { attachSelection(); });
    add("Remove", !m_selection.isEmpty(), [this] { removeSelection(); });
    m_menu->addSeparator();
    add("Clear", !empty, [this] { clearShelf(); });
}

// ---- Operations ----

void FileShelfView::selectAll()
{
    QSet<QUuid> all;
    for (const FileAttachment& item : m_store.items())
        all.insert(item.id);
    m_selection = all;
    refresh();
}

// Walks the store rather than the selection, because a QSet has no order. With A, B and C on the
// shelf and C and A selected, the result is A, C, so attaching and dragging follow the shelf's
// order.
QList<FileAttachment> FileShelfView::selectedItems() const
{
    QList<FileAttachment> selected;
    for (const FileAttachment& item : m_store.items())
        if (m_selection.contains(item.id))
            selected.append(item);
    return selected;
}

void FileShelfView::attachSelection()
{
    m_model.attachShelfItems(selectedItems());
}

void FileShelfView::attachItem(const FileAttachment& item)
{
    m_model.attachShelfItems({item});
}

// Acts on this one item even when it is part of a larger selection, and the others stay selected.
void FileShelfView::removeItem(const QUuid& id)
{
    m_store.remove({id});
    m_selection.remove(id);
    refresh();
}

void FileShelfView::removeSelection()
{
    m_store.remove(m_selection);
    m_selection.clear();
    refresh();
}

void FileShelfView::clearShelf()
{
    QSet<QUuid> all;
    for (const FileAttachment& item : m_store.items())
        all.insert(item.id);
    m_store.remove(all);
    m_selection.clear();
    refresh();
}

// With B and C selected, a drag from B carries both, while a drag from A carries A alone and
// leaves the selection as it was.
QList<FileAttachment> FileShelfView::dragItems(const FileAttachment& item) const
{
    if (m_selection.contains(item.id))
        return selectedItems();
    return {item};
}

// A plain choice replaces the selection, and an extending one switches the single tile on or off.
// The keyboard focus moves to the tile either way, even when it has just been deselected, so the
// arrow keys go on from there.
void FileShelfView::select(const QUuid& id, bool extending)
{
    if (!extending)
        m_selection = {id};
    else if (m_selection.contains(id))
        m_selection.remove(id);
    else
        m_selection.insert(id);
    m_keyboardFocus = id;
    m_grid->scrollToItem(id);
    refresh();
}

// Moves focus and selection together to one tile, so a selection of several shrinks to that one.
// Left and Right follow the writing direction: in a right-to-left layout Left goes to the next
// item. Other keys, and an id no longer in the store, change nothing.
void FileShelfView::moveFocus(int key, const QUuid& id, double gridWidth)
{
    const QList<FileAttachment>& items = m_store.items();
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const FileAttachment& item) { return item.id == id; });
    if (found == items.end())
        return;
    const int position = int(found - items.begin());
    const int columns = FileShelfGrid::columnsFor(gridWidth);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int step = 0;
    switch (key) {
    case Qt::Key_Left:
        step = rtl ? 1 : -1;
        break;
    case Qt::Key_Right:
        step = rtl ? -1 : 1;
        break;
    case Qt::Key_Down:
        step = columns;
        break;
    case Qt::Key_Up:
        step = -columns;
        break;
    default:
        return;
    }
    // With ten tiles in four columns, Down from position 5 gives 9. Down from 8 would give 12 and
    // stops at 9, the last tile, and Up from 2 would give -2 and stops at 0.
    const int target = std::clamp(position + step, 0, int(items.size()) - 1);
    const QUuid targetID = items[target].id;
    m_keyboardFocus = targetID;
    m_selection = {targetID};
    m_grid->scrollToItem(targetID);
    refresh();
}

// The text goes through the store, whose errorChanged signal runs refresh() and so brings it to
// the footer.
void FileShelfView::showError(const QString& text)
{
    m_store.setError(text);
}

void FileShelfView::pruneSelection(const QSet<QUuid>& ids)
{
    m_selection.intersect(ids);
}

void FileShelfView::setDropTargeted(bool targeted)
{
    if (m_dropTargeted == targeted)
        return;
    m_dropTargeted = targeted;
}

// Returns a copy, so callers can hold on to it across a wait or in a menu action while the store's
// list changes.
std::optional<FileAttachment> FileShelfView::itemWith(const QUuid& id) const
{
    for (const FileAttachment& item : m_store.items())
        if (item.id == id)
            return item;
    return std::nullopt;
}

// ---- Dragging out ----

QCoro::Task<void> FileShelfView::dragOut(QUuid id)
{
    // m_dragging stays set from here until the drag is over, so further pointer moves during the
    // wait cannot start a second one. Each way out that leaves the view alive has to clear it, or
    // the shelf would refuse every later drag.
    const auto item = itemWith(id);
    if (m_dragging || !item)
        co_return;
    const QList<FileAttachment> carried = dragItems(*item);
    if (carried.isEmpty())
        co_return;
    m_dragging = true;
    QPointer<FileShelfView> self(this);
    const auto leases = co_await m_facts.dragLeases(carried);
    if (!self)
        co_return;
    // Two kinds of failure meet here: a result with an error of its own, whose text is shown, and
    // no result at all, which gets the general message.
    if (!leases || !*leases) {
        m_dragging = false;
        showError(leases ? m_language.lookup(leases->error())
                         : m_language.lookup(QStringLiteral("File unavailable")));
        co_return;
    }
    // The drag starts only while the button that began it is still held.
    if (!(QApplication::mouseButtons() & Qt::LeftButton) && !runDrag) {
        m_dragging = false;
        co_return;
    }
    // Begun only when the drag is certain to start, so the early returns above owe the panel no
    // matching end.
    m_model.panel().beginReminderInteraction();
    {
        auto drag = new QDrag(m_grid);
        // QDrag takes ownership of the MIME data, which is why the pointer is released to it.
        drag->setMimeData(ShelfDrag::mimeData(leases->value()).release());
        drag->setPixmap(ShelfDrag::fan(leases->value(), devicePixelRatioF()));
        drag->setHotSpot(QPoint(24, 24));
        // The platform keeps the drag until the receiver has read its data, and then ends it.
        runDrag ? runDrag(*drag) : ShelfDrag::exec(*drag);
    }
    // The leases end with the drag, whatever became of it.
    leases->value().clear();
    // The view can be destroyed while the drag runs, so it is checked once more before its members
    // are used.
    if (!self)
        co_return;
    m_dragging = false;
    m_model.panel().endReminderInteraction();
}

// ---- A tile's menu ----

QMenu* FileShelfView::makeTileMenu(const QUuid& id)
{
    // The menu is a child of the shelf, and the caller decides when it is deleted. For an item
    // that has gone it is returned empty.
    auto* menu = new QMenu(this);
    applyPinwellMenuStyle(menu, m_language);
    const auto item = itemWith(id);
    if (!item)
        return menu;
    const int row = m_items->rowOf(id);
    // Goes by what has been learned so far: a file not yet read counts as reachable, so no entry
    // for locating it is offered.
    const bool unavailable = row >= 0 && m_items->facts(row).unavailable;
    auto add = [&](const char* english, auto slot) {
        QAction* action = menu->addAction(m_language.lookup(QString::fromUtf8(english)));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // Preview and Remove carry only the id and act on what the store holds when they are chosen.
    // The entries that carry the item use the copy made when the menu was built.
    add("Preview", [this, id] { preview(id); });
    add("Show in Folder", [this, item] { reveal(*item); });
    add("Attach to cue", [this, item] { attachItem(*item); })->setEnabled(!attachDisabled());
    if (unavailable)
        add("Locate original file…", [this, item] { beginRelink(*item)->start(); });
    menu->addSeparator();
    add("Remove", [this, id] { removeItem(id); });
    return menu;
}

void FileShelfView::setPreviewWindow(FilePreviewWindow* window)
{
    m_previewWindow = window;
    delete m_previewHost;
    m_previewHost = new FilePreviewPanelHost(this, window, m_facts.files(), m_model.clock());
    // Has no size of its own, so it covers nothing on the shelf.
    m_previewHost->resize(0, 0);
}

void FileShelfView::setThumbnails(CueFileThumbnailCache* thumbnails)
{
    m_items->setThumbnails(thumbnails);
}

void FileShelfView::preview(const QUuid& id)
{
    const auto item = itemWith(id);
    if (!item)
        return;
    // The number rises with every request, so asking twice for the same file still gives the host
    // two different requests. The error callback holds a guarded pointer because it may be called
    // after the shelf has gone.
    ++m_previewRequest;
    if (!m_previewHost)
        return;
    m_previewHost->update(
        ContinuationPayload::file(item->displayName, item->originalPath, item->bookmarkData),
        m_previewRequest, [self = QPointer<FileShelfView>(this)](const QString& error) {
            if (self)
                self->showError(self->m_language.lookup(error));
        });
}

// The item is taken by value, since the menu that supplied it may be deleted during the wait. The
// cue is made only to carry the file reference to revealFile(). Success shows nothing, and a
// failure goes to the footer if the shelf is still there.
QCoro::Task<void> FileShelfView::reveal(FileAttachment item)
{
    Continuation cue;
    cue.payload = ContinuationPayload::file(item.displayName, item.originalPath, item.bookmarkData);
    cue.createdAt = m_model.clock().now();
    QPointer<FileShelfView> self(this);
    const auto result = co_await m_model.contentAccess().revealFile(cue);
    if (self && !result)
        showError(m_language.lookup(message(result.error())));
}

// Returns the job without starting it; the tile menu calls start(). The panel's interaction begins
// here and ends in the callback whatever the outcome.
FileReferenceRelink* FileShelfView::beginRelink(const FileAttachment& item)
{
    m_model.panel().beginReminderInteraction();
    // The answer still counts when the shelf has closed meanwhile: it goes to the program's
    // shelf store.
    NotchViewModel* model = &m_model;
    // Captures the model and a copy of the item but not the shelf, so the model must outlive the
    // answer. The store is looked up only when the answer comes and may be missing by then. An
    // outcome with neither a failure nor a replacement changes nothing in it.
    const auto done = [model, item](const FileReferenceRelink::Outcome& outcome) {
        if (FileShelfStore* store = model->drafts().fileShelfStore()) {
            if (outcome.failure)
                store->setError(*outcome.failure);
            else if (outcome.replacement)
                store->relink(item.id,
                              ContinuationPayload::file(item.displayName, item.originalPath,
                                                        item.bookmarkData),
                              *outcome.replacement);
        }
        model->panel().endReminderInteraction();
    };
    return new FileReferenceRelink(m_language, m_facts.files(), m_fileChooser, item, window(),
                                   done);
}

} // namespace pinwell
