#pragma once

#include <QListView>
#include <QPixmap>
#include <QPointF>
#include <QStyledItemDelegate>
#include <QUuid>
#include <functional>
#include <optional>

namespace pinwell {

class FileShelfItems;

// How far a newly shelved tile has come in: files dropped on the shelf grow from the drop
// point into their cells, others fade in.
struct ShelfArrival {
    double progress = 1; // 0 at the start, 1 in place
    bool fromDrop = false;
    QPointF origin; // the drop point, in the grid viewport's coordinates
};

// A tile whose item has left the shelf, drawn as it was while it shrinks to 84% and fades out
// (with reduced motion it only fades).
struct ShelfDeparture {
    QPixmap picture;
    QRect rect;          // where it stood, in the grid viewport's coordinates
    double progress = 0; // 0 as it was, 1 gone
    bool reduced = false;
};

// What a tile asks of the shelf. The grid turns pointer and key events into these calls.
struct ShelfGridActions {
    std::function<void(QUuid, bool extending)> select;
    std::function<void()> selectAll;
    std::function<void(int key, QUuid)> move;
    std::function<void(QUuid)> preview;
    std::function<void()> removeSelection;
    std::function<void()> escape;
    std::function<void(QUuid, QPoint globalPos)> contextMenu;
    // The pointer dragged from a tile: the shelf starts a drag of what the tile carries.
    std::function<void(QUuid)> dragOut;
    std::function<bool(QUuid)> isSelected;
    std::function<std::optional<QUuid>()> keyboardFocus;
    std::function<std::optional<ShelfArrival>(QUuid)> arrival;
    std::function<QList<ShelfDeparture>()> departures;
};

// Draws one shelf tile: the selection plate, the keyboard focus ring, the file's picture (or
// the document glyph while it has none) fitted into a 48-point box 10 points below the top,
// the name on at most two lines at the bottom, and a warning badge while the file cannot be
// reached.
class FileShelfTileDelegate : public QStyledItemDelegate {
public:
    FileShelfTileDelegate(const ShelfGridActions& actions, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const ShelfGridActions& m_actions;
};

// The shelf's scrolling grid: 96-point tiles in as many columns as fit with 12-point gaps. It
// keeps no selection of its own (the shelf does); it reports clicks, keys and drags.
class FileShelfGrid : public QListView {
    Q_OBJECT
public:
    static constexpr int tileHeight = 96;
    static constexpr int gap = 12;

    FileShelfGrid(FileShelfItems& items, QWidget* parent = nullptr);

    // The column count for a width: 96-point tiles with 12-point gaps, one at least.
    static int columnsFor(double width);
    // The width the tiles are laid out in.
    int layoutWidth() const;
    int columns() const { return columnsFor(layoutWidth()); }

    ShelfGridActions& actions() { return m_actions; }
    FileShelfItems& items() const { return m_items; }
    // The rectangle of the tile showing the item, in viewport coordinates.
    QRect tileRect(const QUuid& id) const;
    void scrollToItem(const QUuid& id);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void layoutTiles();
    std::optional<QUuid> idAt(const QPoint& point) const;

    FileShelfItems& m_items;
    ShelfGridActions m_actions;
    std::optional<QUuid> m_pressed;
    QPoint m_pressPoint;
    bool m_collapseOnRelease = false;
};

} // namespace pinwell
