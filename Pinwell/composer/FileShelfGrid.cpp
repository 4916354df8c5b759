/*
 * Shows shelved files as a grid of tiles and turns mouse and keyboard input into callbacks. The
 * view keeps no selection, keyboard position or animation state of its own: it asks m_actions for
 * them while painting and reports clicks, drags and keys back through the same set, where each
 * callback may be unset. File facts come from the FileShelfItems model, and painting a tile is
 * what requests them. Cell sizes are worked out from the available width before the list lays
 * itself out. Hit tests and drawing share tileIn, so a click counts just where a tile is drawn.
 */
#include "Pinwell/composer/FileShelfGrid.h"

#include "Pinwell/composer/FileShelfItems.h"
#include "Pinwell/ui-kit/DarkScrollBar.h"
#include "Pinwell/ui-kit/GlyphImageTables.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/TextDirection.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>

namespace pinwell {
namespace {

constexpr int imageBox = 48;
constexpr int imageTop = 10;
constexpr int nameHeight = 30;
constexpr int halfGap = FileShelfGrid::gap / 2;

// The tile's own rectangle inside its grid cell: the cell less half a gap on each side and the
// row gap below.
QRect tileIn(const QRect& cell)
{
    // Starts at the cell's top, so the whole row gap falls below the tile, while the column gap is
    // split between its two sides.
    return QRect(cell.x() + halfGap, cell.y(), cell.width() - FileShelfGrid::gap,
                 FileShelfGrid::tileHeight);
}

// The text cut to at most two lines, the second ending in an ellipsis when it does not fit.
QStringList shelfNameLines(const QString& text, const QFont& font, int width,
                           Qt::LayoutDirection direction)
{
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()));
        // When text remains after the second line, that line is rebuilt from its start to the end
        // of the whole text and then elided. Eliding only the wrapped piece would add no ellipsis,
        // as that piece already fits.
        if (i == 1 && line.textStart() + line.textLength() < text.size())
            lines.last() = elidedInDirection(text.mid(line.textStart()), font, width, direction);
    }
    layout.endLayout();
    return lines;
}

} // namespace

FileShelfTileDelegate::FileShelfTileDelegate(const ShelfGridActions& actions, QObject* parent)
    : QStyledItemDelegate(parent), m_actions(actions)
{
}

QSize FileShelfTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // A tile fills its whole cell, so that the cell is where it is drawn.
    if (const auto* grid = qobject_cast<const QListView*>(option.widget))
        return grid->gridSize();
    // Used when the option carries no list view to ask for its grid size.
    return QSize(96 + FileShelfGrid::gap, FileShelfGrid::tileHeight + FileShelfGrid::gap);
}

void FileShelfTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // The const is cast away because requesting facts changes the model; with a different kind of
    // model nothing is drawn.
    auto* items = qobject_cast<FileShelfItems*>(const_cast<QAbstractItemModel*>(index.model()));
    if (!items)
        return;
    const int row = index.row();
    // Asked for at paint time, so rows that are never painted cause no file reads from here. Until
    // facts arrive, the tile shows the document glyph.
    items->requestFacts(row);
    const FileAttachment& item = items->item(row);
    const FileShelfItems::Facts facts = items->facts(row);
    const QRect tile = tileIn(option.rect);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Applies to the whole tile, since the opacity and transform stay on the painter until the
    // restore at the end.
    if (const auto arrival = m_actions.arrival ? m_actions.arrival(item.id) : std::nullopt) {
        const double p = arrival->progress;
        if (arrival->fromDrop) {
            // 78% at the drop point, full size in its cell; opaque from half way on.
            const QPointF centre = QRectF(tile).center();
            // The offset shrinks to nothing as p reaches 1. At p = 0.5 the tile is halfway to its
            // cell, at scale 0.89 and already fully opaque.
            const QPointF offset = (arrival->origin - centre) * (1 - p);
            const double scale = 0.78 + 0.22 * p;
            painter->setOpacity(std::clamp(2 * p, 0.0, 1.0));
            painter->translate(centre + offset);
            painter->scale(scale, scale);
            // Moving the centre to the origin before scaling makes the tile grow about its own
            // middle instead of the viewport's corner.
            painter->translate(-centre);
        } else {
            painter->setOpacity(std::clamp(p, 0.0, 1.0));
        }
    }
    if (m_actions.isSelected && m_actions.isSelected(item.id)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(PinwellPalette::white(0.18));
        painter->drawRoundedRect(tile, 6, 6);
    }
    const auto focus = m_actions.keyboardFocus ? m_actions.keyboardFocus() : std::nullopt;
    const auto* widget = option.widget;
    // An empty focus equals no id, so no ring is drawn then; nor is one drawn while the view lacks
    // the keyboard.
    if (focus == item.id && widget && widget->hasFocus()) {
        painter->setPen(QPen(PinwellPalette::white(0.5), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(tile).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    }

    const QRectF box(tile.x() + (tile.width() - imageBox) / 2.0, tile.y() + imageTop, imageBox,
                     imageBox);
    if (facts.image && facts.image->width() > 0 && facts.image->height() > 0) {
        // Fits the picture into the 48 pixel box, enlarging small ones too: 200 by 100 becomes 48
        // by 24, and 16 by 16 becomes 48 by 48.
        const QSizeF size = QSizeF(facts.image->size()).scaled(box.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(box.center());
        painter->drawImage(target, *facts.image);
    } else if (auto glyph = composerGlyphImages().image(ComposerGlyph::document)) {
        const QRectF target = QRectF(0, 0, 36, 36).translated(box.center() - QPointF(18, 18));
        glyph->paint(*painter, target, PinwellPalette::grey(0.6));
    }

    QFont font = option.font;
    font.setPixelSize(11);
    painter->setFont(font);
    painter->setPen(facts.unavailable ? PinwellPalette::grey(0.6) : PinwellPalette::grey(0.95));
    // QRect::bottom is the last pixel inside, hence the + 1: the 30 pixel name area ends exactly 3
    // pixels above the tile's lower edge.
    const QRect nameArea(tile.x() + 4, tile.bottom() - 3 - nameHeight + 1, tile.width() - 8,
                         nameHeight);
    // A name reads in its own direction ("2026 budget.txt" stays so in Arabic), each line too.
    const Qt::LayoutDirection nameDirection =
        ownTextDirection(item.displayName).value_or(option.direction);
    const QStringList lines =
        shelfNameLines(item.displayName, font, nameArea.width(), nameDirection);
    const int lineHeight = QFontMetrics(font).height();
    int y = nameArea.y() + (nameArea.height() - lineHeight * int(lines.size())) / 2;
    for (const QString& line : lines) {
        drawOwnDirectionText(*painter, QRectF(nameArea.x(), y, nameArea.width(), lineHeight),
                             Qt::AlignHCenter | Qt::AlignTop, line, nameDirection);
        y += lineHeight;
    }

    if (facts.unavailable) {
        if (auto warning = image(Hugeicon::warning)) {
            // The warning sits in the trailing top corner, 4 pixels in from the edges, so it
            // changes sides with the layout direction and not with the name's.
            const bool rtl = option.direction == Qt::RightToLeft;
            const int x = rtl ? tile.x() + 4 : tile.right() - 4 - 12 + 1;
            warning->paint(*painter, QRectF(x, tile.y() + 4, 12, 12), PinwellPalette::grey(0.88));
        }
    }
    painter->restore();
}

FileShelfGrid::FileShelfGrid(FileShelfItems& items, QWidget* parent)
    : QListView(parent), m_items(items)
{
    setModel(&items);
    setItemDelegate(new FileShelfTileDelegate(m_actions, this));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    // Selection, editing and dragging by the list itself are all off; the mouse and key handlers
    // below do this work through m_actions.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setSpacing(0);
    // Each cell holds a tile and the gap below it; the last row's gap lies past the bottom edge,
    // so that rows that fit the viewport leave nothing to scroll.
    setViewportMargins(0, 0, 0, -gap);
    setMouseTracking(false);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // A thin overlay-like indicator, as the pill's other scrolling areas have.
    setStyleSheet(QStringLiteral("QListView { background: transparent; }") + darkScrollBarSheet());
    // Comes after the style sheet because the width calculation asks the style for the scroll
    // bar's size.
    layoutTiles();
}

int FileShelfGrid::layoutWidth() const
{
    // The list lays its tiles out leaving room for a scroll bar whether one shows or not.
    const bool overlaps =
        style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr, verticalScrollBar());
    const int bar =
        overlaps ? 0
                 : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    // Uses the largest possible viewport rather than the present one, so the result does not
    // change when the scroll bar appears or goes.
    return std::max(0, maximumViewportSize().width() - bar);
}

int FileShelfGrid::columnsFor(double width)
{
    // Finds how many tiles fit when each is at least as wide as it is high. n tiles need only n -
    // 1 gaps between them, so one gap is added to the width before dividing. A negative or tiny
    // width still gives one column.
    return std::max(1, int((std::max(width, 0.0) + gap) / (tileHeight + gap)));
}

void FileShelfGrid::layoutTiles()
{
    const int width = layoutWidth();
    // The list lays a row out while its cells end before the last pixel of that width.
    const int cell = std::max(10 + gap, (width - 1) / columnsFor(width));
    const QSize size(cell, tileHeight + gap);
    // An unchanged size is not set again, which spares the list a needless new layout.
    if (gridSize() != size)
        setGridSize(size);
}

void FileShelfGrid::paintEvent(QPaintEvent* event)
{
    // The list paints first, so that departing tiles fade out on top of those that have taken
    // their place.
    QListView::paintEvent(event);
    if (!m_actions.departures)
        return;
    const QList<ShelfDeparture> departures = m_actions.departures();
    if (departures.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const ShelfDeparture& d : departures) {
        const double p = std::clamp(d.progress, 0.0, 1.0);
        painter.save();
        painter.setOpacity(1 - p);
        // A reduced departure only fades. The others also shrink about their centre, down to 0.84:
        // at p = 0.5 the opacity is 0.5 and the scale 0.92.
        if (!d.reduced) {
            const QPointF centre = QRectF(d.rect).center();
            const double scale = 1 - 0.16 * p;
            painter.translate(centre);
            painter.scale(scale, scale);
            painter.translate(-centre);
        }
        painter.drawPixmap(d.rect, d.picture);
        painter.restore();
    }
}

void FileShelfGrid::resizeEvent(QResizeEvent* event)
{
    // The grid size is set first, so that the base class lays the tiles out with the new cells.
    layoutTiles();
    QListView::resizeEvent(event);
}

QRect FileShelfGrid::tileRect(const QUuid& id) const
{
    const int row = m_items.rowOf(id);
    // An id that is not in the model gives an empty rectangle, which callers can test with
    // isValid.
    if (row < 0)
        return {};
    return tileIn(visualRect(m_items.index(row)));
}

void FileShelfGrid::scrollToItem(const QUuid& id)
{
    const int row = m_items.rowOf(id);
    if (row >= 0)
        scrollTo(m_items.index(row), QAbstractItemView::EnsureVisible);
}

std::optional<QUuid> FileShelfGrid::idAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    // indexAt answers for the whole cell, so the gaps around the tile are ruled out here.
    if (!index.isValid() || !tileIn(visualRect(index)).contains(point))
        return std::nullopt;
    return m_items.item(index.row()).id;
}

void FileShelfGrid::mousePressEvent(QMouseEvent* event)
{
    m_pressed =
        event->button() == Qt::LeftButton ? idAt(event->position().toPoint()) : std::nullopt;
    // Other buttons and presses between tiles end here, leaving the selection as it was.
    if (!m_pressed) {
        event->accept();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_pressPoint = event->position().toPoint();
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool selected = m_actions.isSelected && m_actions.isSelected(*m_pressed);
    // A plain press on a tile that is already selected must not reduce the selection yet, because
    // it may start a drag of all the selected tiles. With three selected, the press changes
    // nothing; a release without a drag then selects only this one.
    m_collapseOnRelease = !control && selected;
    if ((control || !selected) && m_actions.select)
        m_actions.select(*m_pressed, control);
    event->accept();
}

void FileShelfGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the double click in place of the second press, so the press handling has to be run
    // from here.
    mousePressEvent(event);
    if (m_pressed && m_actions.preview)
        m_actions.preview(*m_pressed);
}

void FileShelfGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // Still set only if no drag began, so this was a click on a selected tile.
    if (m_pressed && m_collapseOnRelease && m_actions.select)
        m_actions.select(*m_pressed, false);
    m_collapseOnRelease = false;
    m_pressed.reset();
    event->accept();
}

void FileShelfGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        event->accept();
        return;
    }
    // Small movements leave the press as it is, and it can still end as a click.
    if ((event->position().toPoint() - m_pressPoint).manhattanLength() <
        QApplication::startDragDistance())
        return;
    m_collapseOnRelease = false;
    const QUuid id = *m_pressed;
    // Cleared before the callback, so that further moves of the same press start no second drag
    // and the release leaves the selection alone.
    m_pressed.reset();
    if (m_actions.dragOut)
        m_actions.dragOut(id);
}

void FileShelfGrid::keyPressEvent(QKeyEvent* event)
{
    const auto focus = m_actions.keyboardFocus ? m_actions.keyboardFocus() : std::nullopt;
    // Without a focused tile that is still in the model, keys go to QWidget and not to QListView,
    // whose own navigation and type-to-search are thereby passed over.
    if (!focus || m_items.rowOf(*focus) < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Arrow keys on the number pad carry the keypad modifier, which would otherwise make them fail
    // the test for no modifiers.
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (held == Qt::ControlModifier && key == Qt::Key_A) {
        if (m_actions.selectAll)
            m_actions.selectAll();
    } else if (held == Qt::NoModifier && (key == Qt::Key_Left || key == Qt::Key_Right ||
                                          key == Qt::Key_Up || key == Qt::Key_Down)) {
        if (m_actions.move)
            m_actions.move(key, *focus);
    } else if (key == Qt::Key_Space) {
        if (m_actions.preview)
            m_actions.preview(*focus);
    } else if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        if (m_actions.removeSelection)
            m_actions.removeSelection();
    } else if (key == Qt::Key_Escape) {
        if (m_actions.escape)
            m_actions.escape();
    } else {
        // Returns without accepting, so that an unused key can travel on to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void FileShelfGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_actions.contextMenu) {
        event->accept();
        return;
    }
    // The Menu key (or Shift+F10) asks for the menu of the tile that has the keyboard, opened
    // below it; the pointer asks for the tile it is over.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const auto focus = m_actions.keyboardFocus ? m_actions.keyboardFocus() : std::nullopt;
        // No keyboard tile, or one that has left the model, gives an invalid rectangle and opens
        // no menu.
        if (const QRect tile = focus ? tileRect(*focus) : QRect(); tile.isValid())
            m_actions.contextMenu(*focus, viewport()->mapToGlobal(tile.center()));
    } else if (const auto id = idAt(event->pos())) {
        m_actions.contextMenu(*id, event->globalPos());
    }
    event->accept();
}

void FileShelfGrid::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    // The focus ring depends on whether the view has the keyboard, so the tiles must be repainted
    // when that changes.
    viewport()->update();
}

void FileShelfGrid::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

bool FileShelfGrid::event(QEvent* event)
{
    // Ctrl+A belongs to the focused tile, not to a window-wide shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier &&
            key->key() == Qt::Key_A && m_actions.keyboardFocus && m_actions.keyboardFocus()) {
            // Accepting the override makes Qt deliver the combination as an ordinary key press,
            // which keyPressEvent then handles.
            event->accept();
            return true;
        }
    }
    return QListView::event(event);
}

} // namespace pinwell
