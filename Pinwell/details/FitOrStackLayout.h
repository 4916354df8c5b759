#pragma once

#include <QLayout>
#include <QList>

namespace pinwell {

// Its items side by side at their natural sizes when they fit the width it is given, otherwise
// one above the other along the leading edge. The choice follows every change of width, so a
// narrowed window stacks the items and a widened one puts them back in a row.
class FitOrStackLayout : public QLayout {
public:
    FitOrStackLayout(int rowSpacing, int stackSpacing, QWidget* parent = nullptr);
    ~FitOrStackLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

    // Whether the items sit side by side in `width` (margins included).
    bool fitsInRow(int width) const;
    // In a row, the last item stands at the trailing edge, the room left free before it.
    void setLastAtTrailingEdge(bool trailing) { m_lastAtTrailingEdge = trailing; }

private:
    QList<QLayoutItem*> visibleItems() const;

    QList<QLayoutItem*> m_items;
    int m_rowSpacing;
    int m_stackSpacing;
    bool m_lastAtTrailingEdge = false;
};

} // namespace pinwell
