#pragma once

#include "Pinwell/dashboard/CueActions.h"
#include "Pinwell/dashboard/CueDateColumn.h"

#include <QListView>
#include <QWidget>

class QToolButton;

namespace pinwell {

class CueListModel;
class CueRowDelegate;
struct CueViewContext;

// The table's header: "Cue", "Place", "Reminder" (wide tables), "Status", and the date column's
// sort button, which turns the order between newest and oldest first.
class CueTableHeader : public QWidget {
    Q_OBJECT
public:
    CueTableHeader(const CueViewContext& context, std::function<void()> toggleSort,
                   QWidget* parent = nullptr);
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString dateLabel() const;
    void placeSortButton();

    const CueViewContext& m_context;
    QToolButton* m_sort;
    CueDateColumn m_dates;
};

// The table of cue rows: one item view over the shown cues with rows painted by a delegate.
class CueTableView : public QListView {
    Q_OBJECT
public:
    CueTableView(const CueViewContext& context, CueListModel* model, CueActions actions,
                 QWidget* parent = nullptr);
    void scrollToCue(const QUuid& id);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showMenu(const QModelIndex& index, const QPoint& globalPos);

    const CueViewContext& m_context;
    CueListModel* m_model;
    CueActions m_actions;
};

} // namespace pinwell
