#pragma once

#include "Pinwell/dashboard/CueDateColumn.h"

#include <QStyledItemDelegate>

namespace pinwell {

struct CueViewContext;

// Paints one cue as a row of the table: type and title, place, reminder, status and date in
// columns (a compact form below 430 points), and the actions button at the trailing edge (the
// view hit-tests it with `actionsButtonRect`). Every row is followed by a separator.
class CueRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;

    explicit CueRowDelegate(const CueViewContext& context, QObject* parent = nullptr);

    static QRectF actionsButtonRect(const QRect& row, bool rightToLeft);
    // The width a row's date takes: its frame (52 points in the compact form, the date column
    // otherwise), or more when the text needs more, so that a date is never cut short.
    static qreal dateWidth(const QString& date, qreal frame);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const CueViewContext& m_context;
    CueDateColumn m_dates;
};

} // namespace pinwell
