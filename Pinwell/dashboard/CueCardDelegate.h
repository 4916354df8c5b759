#pragma once

#include <QStyledItemDelegate>

namespace pinwell {

struct Continuation;
struct CueViewContext;

// Paints one cue as a card of the grid: the preview tile with its kind badge, source and status,
// and under it the place and the date. While the pointer is over a card its delete button is
// drawn in the top trailing corner (the view hit-tests it with `deleteButtonRect`).
class CueCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Cards are drawn inset by half the grid's 16-point gap on every side of their cell.
    static constexpr int inset = 8;

    CueCardDelegate(const CueViewContext& context, QObject* parent = nullptr);

    // The row under the pointer, or -1.
    void setHoveredRow(int row) { m_hoveredRow = row; }
    int hoveredRow() const { return m_hoveredRow; }
    // How far the hovered card's delete button has faded in, 0 to 1.
    void setHoverOpacity(qreal opacity) { m_hoverOpacity = opacity; }

    // Where a card's delete button sits in its cell.
    static QRectF deleteButtonRect(const QRect& cell, bool rightToLeft);
    static QRectF cardRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintTile(QPainter& painter, const QRectF& tile, const Continuation& cue, bool lit,
                   bool rightToLeft) const;
    void paintContent(QPainter& painter, const QRectF& tile, const Continuation& cue) const;
    void paintPlaceRow(QPainter& painter, const QRectF& row, const Continuation& cue,
                       bool rightToLeft) const;

    const CueViewContext& m_context;
    int m_hoveredRow = -1;
    qreal m_hoverOpacity = 1;
};

} // namespace pinwell
