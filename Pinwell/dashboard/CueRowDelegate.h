#pragma once

#include "Pinwell/dashboard/CueDateColumn.h"

#include <QStyledItemDelegate>
#include <optional>
#include <utility>

namespace pinwell {

struct Continuation;
struct CueViewContext;

// Paints one cue as a row of the table: type and title, place, reminder, status and date in
// columns (a compact form below 430 points), and the actions button at the trailing edge (the
// view hit-tests it with `actionsButtonRect`). Every row is followed by a separator. Over the
// reminder, and in the compact form over the status glyph and the second line, a tooltip says
// what they stand for in full.
class CueRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;

    explicit CueRowDelegate(const CueViewContext& context, QObject* parent = nullptr);

    static QRectF actionsButtonRect(const QRect& row, bool rightToLeft);
    // Where the place column's 14-point icon of `cue`'s row in `cell` sits; none in the compact
    // form, which has no place column.
    std::optional<QRectF> placeIconRect(const QRect& cell, bool rightToLeft,
                                        const Continuation& cue) const;
    // The width a row's date takes: its frame (52 points in the compact form, the date column
    // otherwise), or more when the text needs more, so that a date is never cut short.
    static qreal dateWidth(const LanguageStore& language, const QString& date, qreal frame);
    // Where the date of `cue`'s row in `cell` is drawn; none where the row is too narrow for it.
    std::optional<QRectF> dateRect(const QRect& cell, bool rightToLeft,
                                   const Continuation& cue) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The help text over `position` of a row in `cell`, and the part of the row it is for.
    std::optional<std::pair<QRectF, QString>> helpAt(const QPointF& position, const QRect& cell,
                                                     bool rightToLeft,
                                                     const Continuation& cue) const;

private:
    struct Layout;
    Layout layout(const QRect& cell, bool rightToLeft, bool deleted, bool hasReminder) const;

    const CueViewContext& m_context;
    CueDateColumn m_dates;
};

} // namespace pinwell
